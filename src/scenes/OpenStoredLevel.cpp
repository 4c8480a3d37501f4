#include "scenes/OpenStoredLevel.h"

#include "economy/USER_DATA.h"
#include "economy/UserData.h"
#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/LevelFile.h"

namespace hideout {

int OpenStoredLevel::SceneFor(int level) {
    if (level < 1) return 1;
    return level <= kLevelCount ? level : kResumeScene;
}

void OpenStoredLevel::Start() {
    Component::Start();
    const int stored = PlayerPrefs::GetInt(USER_DATA::CurrentLevel, 1);
    const int level = UserData::ClampLevel(stored);
    if (level != stored) {
        // A damaged or hand-edited save; kept clamped so that it is said once, not every run.
        Debug::LogWarning("the saved level " + std::to_string(stored) + " is outside " +
                          std::to_string(UserData::kFirstLevel) + ".." +
                          std::to_string(UserData::kLastLevel) + "; playing level " +
                          std::to_string(level));
        PlayerPrefs::SetInt(USER_DATA::CurrentLevel, level);
    }
    SceneManager::LoadScene(SceneFor(level));
}

}  // namespace hideout
