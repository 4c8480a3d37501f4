#include "scenes/SceneList.h"

#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelWorld.h"

namespace hideout {

namespace {
void BuildEntryScene() {
    // The entry scene gets its loading panel with the level-loading work; until then it is an
    // empty stage the app idles on.
    GameObject::Create("Main Camera").SetTag("MainCamera");
}
}  // namespace

std::string LevelSceneName(int level) {
    return "Level " + std::to_string(level);
}

void BuildLevelScene(int level) {
    GameObject::Create("Main Camera").SetTag("MainCamera");
    LevelData data;
    std::string error;
    if (!LoadLevelFile(LevelFilePath(level), data, error)) {
        Debug::LogError(error);
        NavMesh::Clear();
        return;
    }
    BuildLevelWorld(data);
    if (!NavMesh::Build(NavMeshSourceFor(data), NavMeshSettingsFor(data), error)) {
        Debug::LogError(LevelFilePath(level) + ": navmesh: " + error);
    }
}

void RegisterScenes() {
    SceneManager::AddScene(kEntrySceneIndex, kEntrySceneName, BuildEntryScene);
    for (int level = 1; level <= kLevelCount; ++level) {
        SceneManager::AddScene(level, LevelSceneName(level), [level] { BuildLevelScene(level); });
    }
}

}  // namespace hideout
