/*
 * Keeps the scene list and files load requests with the engine; no scene is built or torn down
 * here. A plain load leaves an index in the engine, a background load leaves an operation that the
 * caller shares. Scene membership is a handle carried by each object, and handle 0 stands for the
 * set that survives loads.
 */
#include "platform/core/Scene.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    Engine::Current().VisitObjects([&](GameObject& o) {
        // Parentless objects of this scene count as roots, except those already marked dead.
        if (o.sceneHandle() == handle && !o.transform().parent() && !o._dead) roots.push_back(&o);
        return false;
    });
    return roots;
}

bool Scene::isLoaded() const {
    // Compares handles rather than list indices, because a Scene is a copy that may outlast the
    // scene it describes. Handle 0 needs no match, since loads do not replace the surviving set.
    return handle == 0 || handle == Engine::Current()._activeScene.handle;
}

void SceneManager::AddScene(int index, std::string name, SceneBuilder builder) {
    if (index < 0) {
        Debug::LogError("scene '" + name + "' needs an index of 0 or more");
        return;
    }
    auto& list = Engine::Current()._sceneList;
    // Scenes may be registered in any order. Index 3 on an empty list grows it to 4 entries, with
    // 0 to 2 left blank, and sceneCountInBuildSettings counts those blanks too.
    if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
    list[static_cast<size_t>(index)] = {std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current()._sceneList.size());
}

int SceneManager::GetSceneIndex(const std::string& name) {
    return Engine::Current().FindScene(name);
}

void SceneManager::LoadScene(int buildIndex) {
    Engine& engine = Engine::Current();
    if (!engine.KnownScene(buildIndex)) {
        Debug::LogError("scene " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    // There is one slot for the request, so a second call before the engine takes it overwrites
    // the first.
    engine._requestedLoad = buildIndex;
}

void SceneManager::LoadScene(const std::string& name) {
    const int index = Engine::Current().FindScene(name);
    if (index < 0) {
        Debug::LogError("scene '" + name + "' is not in the scene list");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Engine& engine = Engine::Current();
    const int index = engine.FindScene(name);
    if (index < 0) {
        Debug::LogError("scene '" + name + "' is not in the scene list");
        return nullptr;
    }
    if (engine._asyncLoad) {
        Debug::LogWarning("a background load of '" + name + "' replaces one still waiting");
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = index;
    // The engine and the caller share this object: the caller reads progress and sets
    // allowSceneActivation on it, while the index tells the engine what to load.
    engine._asyncLoad = op;
    return op;
}

Scene SceneManager::GetActiveScene() {
    return Engine::Current()._activeScene;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // A child shares the fate of its parent, so only roots can be moved to the surviving set.
    if (object.transform().parent()) {
        Debug::LogWarning("'" + object.name() + "' is not a root object and cannot survive loads");
        return;
    }
    Engine::Current().SetSceneOfSubtree(object, 0);
}

void SceneManager::AddSceneLoadedListener(std::function<void(const Scene&)> listener) {
    Engine::Current()._sceneLoadedListeners.push_back(std::move(listener));
}

}  // namespace hideout
