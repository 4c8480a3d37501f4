#include "scenes/OpenStoredLevel.h"

#include "economy/USER_DATA.h"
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
    SceneManager::LoadScene(SceneFor(PlayerPrefs::GetInt(USER_DATA::CurrentLevel, 1)));
}

}  // namespace hideout
