#include "scenes/OpenStoredLevel.h"

#include "economy/StoredValues.h"
#include "platform/core/Scene.h"
#include "scenes/LevelFile.h"

namespace hideout {

int OpenStoredLevel::SceneFor(int level) {
    if (level < 1) return 1;
    return level <= kLevelCount ? level : kResumeScene;
}

void OpenStoredLevel::Start() {
    Component::Start();
    SceneManager::LoadScene(SceneFor(stored::CurrentLevel()));
}

}  // namespace hideout
