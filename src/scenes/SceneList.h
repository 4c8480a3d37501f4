#pragma once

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

/// Builds the world of level `level` into the scene being built, with its navmesh. A level
/// file that cannot be loaded leaves the scene empty, with one log line.
void BuildLevelScene(int level);

}  // namespace hideout
