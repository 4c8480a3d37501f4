/*
 * Sends the player from the entry scene to the scene of the saved level. Start reads the stored
 * number, clamps it to the accepted range and lets SceneFor turn it into a scene index.
 */
#include "scenes/OpenStoredLevel.h"

#include "economy/StoredValues.h"
#include "economy/UserData.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "scenes/LevelFile.h"

namespace hideout {

int OpenStoredLevel::SceneFor(int level) {
    if (level < 1) return 1;
    return level <= kLevelCount ? level : kResumeScene;
}

void OpenStoredLevel::Start() {
    Component::Start();
    const int saved = stored::CurrentLevel();
    const int level = UserData::ClampLevel(saved);
    if (level != saved) {
        // A damaged or hand-edited save; kept clamped so that it is said once, not every run.
        Debug::LogWarning("the saved level " + std::to_string(saved) + " is outside " +
                          std::to_string(UserData::kFirstLevel) + ".." +
                          std::to_string(UserData::kLastLevel) + "; playing level " +
                          std::to_string(level));
        stored::SetCurrentLevel(level);
    }
    // A level above kLevelCount opens scene 10, but the stored number is left as it is, so
    // progress past the last scene is kept.
    SceneManager::LoadScene(SceneFor(level));
}

}  // namespace hideout
