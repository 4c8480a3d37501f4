#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"

namespace hideout {

/// Points in the frame where the other engine layers plug in their work.
enum class FrameStage {
    Dispatch,     // (1) answers from other threads
    PhysicsStep,  // (2) inside each fixed step, after FixedUpdate
    Triggers,     // (2) inside each fixed step, after the physics step
    Input,        // (3)
    HeldInput,    // (3) in a held frame, in its place: what stands over the game reads the input
    Agents,       // (5) after Update: navigation agents move
    Tweens,       // (8)
    Draw,         // (10); the last stage
};

/// The engine's registry and frame loop: every object, the per-frame lists, the clocks, the
/// random generator, the scene list and the templates; it owns the Scheduler of routines and
/// delayed calls and runs its passes.
/// Exactly one exists at a time; the static facades (Time, Random, SceneManager, ...) reach
/// it through Current().
///
/// A frame, in order: (1) dispatch; (2) fixed steps of 0.02 s of game time (FixedUpdate,
/// physics, triggers, routines waiting for the step), after the Starts already due;
/// (3) input; (4) pending Starts;
/// (5) Update, then navigation agents; (6) routines and delayed calls that are due;
/// (7) LateUpdate; (8) tweens;
/// (9) end of frame: destroys, then a requested scene load; (10) drawing.
class Engine {
public:
    /// Headless runs step frames of this length.
    static constexpr double kDefaultFrameDelta = 1.0 / 60.0;
    static constexpr double kFixedDelta = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;
    /// Clocks are doubles summed from float-sized steps; a wait that is due "exactly now"
    /// must not slip a frame because of the last bit.
    static constexpr double kTimeEpsilon = 1e-7;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine. @warning Only valid while an Engine exists.
    static Engine& Current();
    static Engine* TryCurrent() { return s_current; }

    /// Changes whenever a type lookup over the loaded scenes could find something it did not
    /// find before: an object is made, a component is added, an object's active flags are
    /// recomputed, an engine is made. While it stands, a lookup's last answer minus what was
    /// destroyed or switched off since is still the answer: removals never change it.
    static uint64_t FindableVersion() { return s_findableVersion; }
    /// The objects behind the last changes of FindableVersion: entry i was logged when it became
    /// FindableLogStart() + i + 1. A lookup that last looked at a version from the start on needs
    /// to look only at these; an older one (or one past a restart of the log) scans everything.
    static const std::vector<Ref<GameObject>>& FindableLog() { return s_findableLog; }
    static uint64_t FindableLogStart() { return s_findableLogStart; }

    /// Runs one frame that advances the clocks by `unscaledDelta` seconds (capped at 1/3 s),
    /// or by kDefaultFrameDelta whatever is passed while the fixed step is on.
    void Frame(double unscaledDelta = kDefaultFrameDelta);

    /// While on, every frame advances the clocks by kDefaultFrameDelta, however long it really
    /// took: a windowed run then plays the same game as a headless one with the same seed.
    void SetFixedStep(bool fixed) { _fixedStep = fixed; }
    bool fixedStep() const { return _fixedStep; }

    /// Builds scene `buildIndex` at once, replacing the active scene. For start-up and tests;
    /// game code uses SceneManager::LoadScene.
    /// @warning Never from inside a frame: the callers of the running hook may be destroyed.
    void LoadSceneNow(int buildIndex);

    /// Adds work at a point of the frame; runs in the order added.
    void AddStageHook(FrameStage stage, std::function<void()> hook);

    /// The engine's instance of a layer's shared state (a physics world, a navmesh...), made on
    /// first use and destroyed with the engine after every object is gone. The engine never
    /// looks inside it.
    template <class T>
    T& Subsystem() {
        const size_t index = SubsystemIndex<T>();
        if (index >= _subsystems.size()) _subsystems.resize(index + 1);
        std::shared_ptr<void>& slot = _subsystems[index];
        if (!slot) {
            slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
            _subsystemOrder.push_back(slot);
        }
        return *static_cast<T*>(slot.get());
    }
    /// The instance if one was made, else nullptr.
    template <class T>
    T* FindSubsystem() const {
        const size_t index = SubsystemIndex<T>();
        return index < _subsystems.size() ? static_cast<T*>(_subsystems[index].get()) : nullptr;
    }

    /// Holds the game while something full-screen stands over it (an ad card): a held frame
    /// advances only the unscaled clock and runs the Dispatch, HeldInput and Draw stages, so
    /// game time, physics, updates, routines and tweens stand still and go on where they were,
    /// and the input of those frames goes to what stands over the game, never under it.
    void SetHeld(bool held) {
        if (held && !_held) _heldSince = _frameCount;
        _held = held;
    }
    bool held() const { return _held; }
    /// Whether a frame is running now (not between two frames).
    bool inFrame() const { return _inFrame; }
    /// The frame during which the game was last held: input queued while it still ran was
    /// meant for the game, not for what then stood over it.
    int64_t heldSince() const { return _heldSince; }

    /// True from a scene's build at the end of a frame until the next frame has run its
    /// Starts: the scene is not yet as its first frame will set it (panels switched, looks
    /// drawn), so nothing of it should be shown.
    bool sceneSettling() const { return _sceneBuiltFrame == _frameCount && _frameCount > 0; }

    /// Tells every enabled component on an active object that the app went to the
    /// background (true) or came back (false).
    void SendApplicationPause(bool paused);
    /// Tells every enabled component on an active object that the app's window gained (true)
    /// or lost (false) the keyboard focus.
    void SendApplicationFocus(bool hasFocus);

    // Clocks (read by Time).
    double time() const { return _inFixedStep ? _fixedTime : _time; }
    double deltaTime() const {
        return _inFixedStep ? kFixedDelta * (_timeScale > 0 ? 1 : 0) : _deltaTime;
    }
    double unscaledTime() const { return _unscaledTime; }
    double unscaledDeltaTime() const { return _unscaledDeltaTime; }
    double fixedTime() const { return _fixedTime; }
    double timeSinceLevelLoad() const { return time() - _levelLoadTime; }
    int64_t frameCount() const { return _frameCount; }
    /// Fixed steps run since start.
    int64_t fixedStepCount() const { return _fixedStepCount; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale > 0.0f ? scale : 0.0f; }

    std::mt19937& random() { return _random; }

    /// The routines and delayed calls; components and the awaitables go through it.
    Scheduler& scheduler() { return _scheduler; }

    /// Number of live objects (for tests and benchmarks).
    size_t objectCount() const { return _objects.size() - _freeSlots; }

private:
    // Calls `call` on every enabled component of an active object, from a snapshot taken
    // first: a handler may create or destroy objects (a pause popup, say).
    void SendToComponents(void (Component::*call)(bool), bool value);

    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend struct Scene;
    friend class Resources;
    friend class Scheduler;  // reads the clocks
    friend GameObject& Instantiate(const Template&, Transform*);
    friend GameObject& Instantiate(const Template&, const Vector3&, const Quaternion&, Transform*);

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    // Objects and lifecycle.
    GameObject& CreateObject(std::string name);
    void Attached(GameObject& object, Component& component);
    void AwakeComponent(Component& c);
    void UpdateActiveFlags(GameObject& root);
    void BringUp(GameObject& root);
    void TakeDown(GameObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RequestDestroy(Object& object, double delay);
    void MarkDestroyPending(GameObject& object);
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void Unregister(Component& c);
    void FreeDestroyed();
    void SetSceneOfSubtree(GameObject& root, int sceneHandle);
    void ParentChanged(GameObject& object, bool wasActiveInHierarchy);
    template <class Fn>
    void ForEachInHierarchy(GameObject& root, Fn&& fn);

    // Builds: objects created while building are brought up when the build ends.
    void BeginBuild();
    void EndBuild();

    // Per-frame passes.
    void RunStage(FrameStage stage);
    void RunFixedStep();
    void RunStarts();
    void RunList(std::vector<Component*>& list, void (Component::*hook)());
    void CompactLists();

    // Scenes.
    void UnloadActiveScene();
    void BuildScene(int buildIndex);
    void AdvanceAsyncLoad();
    int FindScene(const std::string& name) const;
    bool KnownScene(int buildIndex) const;

    static Engine* s_current;
    static inline uint64_t s_findableVersion = 0;
    static inline uint64_t s_findableLogStart = 0;
    static inline std::vector<Ref<GameObject>> s_findableLog;
    // Past this the log starts afresh: a lookup that far behind is as quick to scan anew.
    static constexpr size_t kFindableLogLength = 4096;
    /// Something on `object` may be findable that was not: a new version, and the log.
    static void MadeFindable(GameObject& object);
    /// Nothing found before can be trusted (a new engine): every lookup scans anew.
    static void RestartFindable();

    // Clocks.
    double _time = 0.0;
    double _deltaTime = 0.0;
    double _unscaledTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    double _levelLoadTime = 0.0;
    int64_t _frameCount = 0;
    int64_t _fixedStepCount = 0;
    float _timeScale = 1.0f;
    bool _inFixedStep = false;
    bool _fixedStep = false;
    bool _held = false;
    int64_t _heldSince = 0;
    bool _inFrame = false;
    int64_t _sceneBuiltFrame = -1;

    std::mt19937 _random;

    /// Calls fn(GameObject&) for each object in creation order until it returns true.
    template <class Fn>
    bool VisitObjects(Fn&& fn) const {
        // By index: fn may create objects, which are then visited too.
        for (size_t i = 0; i < _objects.size(); ++i) {
            if (GameObject* o = _objects[i].get(); o && fn(*o)) return true;
        }
        return false;
    }

    // Objects in creation order. A freed object leaves an empty slot; the list is compacted
    // once a good share of it is empty, so a destroy costs nothing per live object.
    std::vector<std::unique_ptr<GameObject>> _objects;
    size_t _freeSlots = 0;
    std::vector<GameObject*> _deadObjects;
    std::vector<GameObject*> _objectsWithDeadComponents;
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    bool _needsFree = false;

    // Per-frame lists; a removed component leaves a null until the end of the frame.
    std::vector<Component*> _updateList;
    std::vector<Component*> _lateUpdateList;
    std::vector<Component*> _fixedUpdateList;
    std::vector<Component*> _pendingStarts;
    bool _listsDirty = false;

    Scheduler _scheduler{*this};

    int _buildDepth = 0;
    std::vector<GameObject*> _builtObjects;

    // Scenes.
    std::vector<SceneEntry> _sceneList;
    std::vector<std::function<void(const Scene&)>> _sceneLoadedListeners;
    Scene _activeScene;
    int _nextSceneHandle = 1;
    int _requestedLoad = -1;
    std::shared_ptr<AsyncOperation> _asyncLoad;

    std::unordered_map<std::string, Template> _templates;
    // A deque, so that a hook adding a hook never moves the one that is running.
    std::deque<std::function<void()>> _stageHooks[static_cast<int>(FrameStage::Draw) + 1];
    // By a small index per type, given out on first use: layers reach their state many
    // times a frame, and hashing a type's name each time showed in profiles.
    template <class T>
    static size_t SubsystemIndex() {
        static const size_t index = s_subsystemTypes++;
        return index;
    }
    static inline size_t s_subsystemTypes = 0;
    std::vector<std::shared_ptr<void>> _subsystems;
    std::vector<std::shared_ptr<void>> _subsystemOrder;  // torn down newest first
};

}  // namespace hideout
