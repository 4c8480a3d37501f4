#pragma once

namespace hideout {

/// Index and name of the entry scene, the first the game opens.
inline constexpr int kEntrySceneIndex = 0;
inline constexpr const char* kEntrySceneName = "Entry";

/// Registers the game's scene list with the running engine.
void RegisterScenes();

}  // namespace hideout
