#include "scenes/SceneList.h"

#include <memory>
#include <vector>

#include "framework/ui/NoticeBar.h"
#include "platform/app/Application.h"
#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "scenes/EntryScene.h"
#include "scenes/LevelDressing.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelNavMesh.h"
#include "scenes/LevelRound.h"
#include "scenes/LevelWorld.h"
#include "scenes/PersistentObjects.h"

namespace hideout {

std::string LevelSceneName(int level) {
    return "Level " + std::to_string(level);
}

namespace {

// Builds the level into the scene being built; false with `error` when its file or its
// navmesh is refused (whatever was built by then goes with the scene).
bool BuildLevelContent(int level, std::string& error) {
    LevelData data;
    if (!LoadLevelFile(LevelFilePath(level), data, error)) return false;
    const LevelWorld world = BuildLevelWorld(data);
    const LevelStage stage = DressLevel(data, world);
    // The characters' agents join the navmesh when they wake, after this builder.
    if (!NavMesh::Build(NavMeshSourceFor(data), NavMeshSettingsFor(data), error)) {
        error = LevelFilePath(level) + ": navmesh: " + error;
        return false;
    }
    BuildLevelRound(data, world, stage);
    return true;
}

// The nearest level below, then above, whose file loads and that has not failed in this run.
int FallbackLevel(int level, const LevelFallbacks& fallbacks) {
    std::vector<int> candidates;
    for (int other = level - 1; other >= 1; --other) candidates.push_back(other);
    for (int other = level + 1; other <= kLevelCount; ++other) candidates.push_back(other);
    for (const int other : candidates) {
        if (fallbacks.refused.count(other) != 0) continue;
        LevelData data;
        std::string ignored;
        if (LoadLevelFile(LevelFilePath(other), data, ignored)) return other;
    }
    return 0;
}

}  // namespace

void BuildLevelScene(int level, LevelFallbacks& fallbacks) {
    GameObject::Create("Main Camera").SetTag("MainCamera");
    std::string error;
    const bool built = BuildLevelContent(level, error);
    if (built) {
        // A fallback's notice stays up over the level it fell back to, and goes after.
        if (fallbacks.shownFor != level) {
            if (NoticeBar* bar = NoticeBar::Instance()) bar->Clear();
        }
        fallbacks.shownFor = 0;
        return;
    }
    NavMesh::Clear();
    fallbacks.refused.insert(level);
    // The notice needs its bar even when this is the first scene of the run.
    BuildPersistentObjects();
    const int fallback = FallbackLevel(level, fallbacks);
    // Said whatever the log switch: the player is not getting the level they asked for.
    Debug::Alert(error);
    if (fallback == 0) {
        Debug::Alert("no level could be loaded; stopping");
        Application::Quit();
        return;
    }
    Debug::Alert("level " + std::to_string(level) + " could not be loaded; playing level " +
                 std::to_string(fallback) + " instead");
    if (NoticeBar* bar = NoticeBar::Instance()) {
        bar->Show("LEVEL " + std::to_string(level) + " WOULD NOT LOAD: PLAYING LEVEL " +
                  std::to_string(fallback));
    }
    fallbacks.shownFor = fallback;
    SceneManager::LoadScene(fallback);
}

void RegisterScenes() {
    // Shared by the level builders for the run, so that falling back never goes in circles.
    auto fallbacks = std::make_shared<LevelFallbacks>();
    SceneManager::AddScene(kEntrySceneIndex, kEntrySceneName, BuildEntryScene);
    for (int level = 1; level <= kLevelCount; ++level) {
        SceneManager::AddScene(level, LevelSceneName(level),
                               [level, fallbacks] { BuildLevelScene(level, *fallbacks); });
    }
}

}  // namespace hideout
