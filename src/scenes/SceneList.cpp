#include "scenes/SceneList.h"

#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "scenes/LevelDressing.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelRound.h"
#include "scenes/LevelWorld.h"
#include "scenes/OpenStoredLevel.h"
#include "scenes/PersistentObjects.h"

namespace hideout {

namespace {
void BuildEntryScene() {
    // Until the entry scene gets its loading panel, it opens the stored level at once.
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<OpenStoredLevel>();
    BuildPersistentObjects();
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
    const LevelWorld world = BuildLevelWorld(data);
    const LevelStage stage = DressLevel(data, world);
    // The characters' agents join the navmesh when they wake, after this builder.
    if (!NavMesh::Build(NavMeshSourceFor(data), NavMeshSettingsFor(data), error)) {
        Debug::LogError(LevelFilePath(level) + ": navmesh: " + error);
    }
    BuildLevelRound(data, world, stage);
}

void RegisterScenes() {
    SceneManager::AddScene(kEntrySceneIndex, kEntrySceneName, BuildEntryScene);
    for (int level = 1; level <= kLevelCount; ++level) {
        SceneManager::AddScene(level, LevelSceneName(level), [level] { BuildLevelScene(level); });
    }
}

}  // namespace hideout
