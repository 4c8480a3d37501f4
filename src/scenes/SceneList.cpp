#include "scenes/SceneList.h"

#include "platform/core/Core.h"

namespace hideout {

namespace {
void BuildEntryScene() {
    // The entry scene gets its loading panel with the level-loading work; until then it is an
    // empty stage the app idles on.
    GameObject::Create("Main Camera").SetTag("MainCamera");
}
}  // namespace

void RegisterScenes() {
    SceneManager::AddScene(kEntrySceneIndex, kEntrySceneName, BuildEntryScene);
}

}  // namespace hideout
