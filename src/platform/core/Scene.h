#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hideout {

class GameObject;

/// A loaded scene, by value: a handle plus the name and scene-list index it was loaded as.
struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;

    /// Its root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Still the active scene (or the surviving set).
    bool isLoaded() const;
};

/// A background scene load. While activation is held, progress stops at 0.9; once allowed,
/// the scene replaces the active one at the end of a frame and the operation is done.
class AsyncOperation {
public:
    /// 0 to 0.9 while loading, 1 when done.
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    /// True by default; while false the load waits at 0.9.
    bool allowSceneActivation = true;

private:
    friend class Engine;
    friend class SceneManager;
    float _progress = 0.0f;
    bool _done = false;
    int _buildIndex = -1;
};

/// Builds a scene's objects. Objects created inside are awakened only after it returns.
using SceneBuilder = std::function<void()>;

/// The scene list and scene loads; loads take effect at the end of the frame.
class SceneManager {
public:
    /// Registers scene `index` of the scene list under `name`.
    static void AddScene(int index, std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    /// Index of the scene named `name` in the list, or -1.
    static int GetSceneIndex(const std::string& name);

    /// Replaces the active scene at the end of this frame. An unknown scene is refused with a
    /// log line. Loading the active scene's own index restarts it.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    /// Starts a background load; nullptr (and a log line) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene GetActiveScene();

    /// Moves a root object (and its subtree) to the set that survives scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    /// Called after each scene load, once the new scene's objects are awake.
    static void AddSceneLoadedListener(std::function<void(const Scene&)> listener);
};

/// Shorthand used all over the game code.
inline void DontDestroyOnLoad(GameObject& object) {
    SceneManager::DontDestroyOnLoad(object);
}

}  // namespace hideout
