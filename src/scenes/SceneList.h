#pragma once

#include <set>
#include <string>

namespace hideout {

/// Index and name of the entry scene, the first the game opens.
inline constexpr int kEntrySceneIndex = 0;
inline constexpr const char* kEntrySceneName = "Entry";

/// Name of the scene of level `level` (1..30): "Level " followed by the number.
std::string LevelSceneName(int level);

/// Registers the game's scene list with the running engine: the entry scene at 0 and the
/// scene of level N at index N.
void RegisterScenes();

/// What the level builders remember across a run about levels that would not load.
struct LevelFallbacks {
    /// Levels whose file or navmesh was refused; never chosen as a fallback again.
    std::set<int> refused;
    /// The level last fallen back to, whose scene keeps the notice up; 0 for none.
    int shownFor = 0;
};

/// Builds the world of level `level` into the scene being built, with its navmesh. A level
/// that cannot be loaded is said on stderr (whatever the log switch) and on the notice bar,
/// and the nearest level that loads opens instead; the stored level stays as it was. With
/// none left, the app quits.
void BuildLevelScene(int level, LevelFallbacks& fallbacks);

}  // namespace hideout
