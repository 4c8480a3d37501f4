#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Debug.h"

namespace hideout {

Engine* Engine::s_current = nullptr;

Engine::Engine() : _random(1u) {
    if (s_current) {
        Debug::LogError("a second Engine was created while one is running");
        std::abort();
    }
    s_current = this;
    RestartFindable();
    Object::RestartInstanceIds();
    _activeScene = Scene{_nextSceneHandle++, -1, ""};
}

Engine::~Engine() {
    // Take every object down with its callbacks, as a quitting app does. Callbacks may create
    // objects of their own; a few rounds collect those too.
    for (int round = 0; round < 4 && objectCount() > 0; ++round) {
        std::vector<GameObject*> roots;
        VisitObjects([&](GameObject& o) {
            if (!o._transform->parent()) roots.push_back(&o);
            return false;
        });
        for (GameObject* root : roots) RequestDestroy(*root, 0.0);
        ProcessDestroys();
    }
    _scheduler.Clear();
    _objects.clear();
    // Subsystems last, newest first: a later layer may lean on an earlier one.
    _subsystems.clear();
    while (!_subsystemOrder.empty()) _subsystemOrder.pop_back();
    RestartFindable();
    s_current = nullptr;
}

Engine& Engine::Current() {
    if (!s_current) {
        std::fputs("hideout: engine used before it was created\n", stderr);
        std::abort();
    }
    return *s_current;
}

void Engine::AddStageHook(FrameStage stage, std::function<void()> hook) {
    _stageHooks[static_cast<int>(stage)].push_back(std::move(hook));
}

void Engine::RunStage(FrameStage stage) {
    // By index: a hook may add hooks, which then run from the next frame on.
    auto& hooks = _stageHooks[static_cast<int>(stage)];
    const size_t count = hooks.size();
    for (size_t i = 0; i < count; ++i) hooks[i]();
}

// ---------------------------------------------------------------------------------------
// The frame

void Engine::Frame(double unscaledDelta) {
    const double delta =
        _fixedStep ? kDefaultFrameDelta : std::clamp(unscaledDelta, 0.0, kMaxDelta);
    ++_frameCount;
    struct InFrame {
        bool& flag;
        ~InFrame() { flag = false; }
    } inFrame{_inFrame = true};
    _unscaledDeltaTime = delta;
    _unscaledTime += delta;
    if (_held) {
        // Only what stands over the game moves: its clock, its answers and its drawing.
        _deltaTime = 0.0;
        RunStage(FrameStage::Dispatch);
        RunStage(FrameStage::HeldInput);
        RunStage(FrameStage::Draw);
        return;
    }
    _deltaTime = delta * _timeScale;
    _time += _deltaTime;

    RunStage(FrameStage::Dispatch);

    // Starts due before the frame began run ahead of the fixed steps, so that Start always
    // precedes a component's first FixedUpdate; the pass after input takes the rest.
    RunStarts();
    _fixedAccumulator += _deltaTime;
    // A frame never brings more than the capped delta's worth of steps.
    _fixedAccumulator = std::min(_fixedAccumulator, kMaxDelta * std::max(1.0f, _timeScale));
    while (_timeScale > 0.0f && _fixedAccumulator + kTimeEpsilon >= kFixedDelta) {
        _fixedAccumulator -= kFixedDelta;
        RunFixedStep();
    }

    RunStage(FrameStage::Input);
    RunStarts();
    RunList(_updateList, &Component::Update);
    RunStage(FrameStage::Agents);
    _scheduler.RunDueRoutines(false);
    _scheduler.RunDueInvokes();
    RunList(_lateUpdateList, &Component::LateUpdate);
    RunStage(FrameStage::Tweens);

    // End of frame: delayed destroys that are due, every destroy, then a scene load.
    for (size_t i = 0; i < _delayedDestroys.size();) {
        DelayedDestroy& d = _delayedDestroys[i];
        if (!d.target) {
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
        } else if (_time + kTimeEpsilon >= d.due) {
            Object* target = d.target.Get();
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
            RequestDestroy(*target, 0.0);
        } else {
            ++i;
        }
    }
    ProcessDestroys();
    CompactLists();

    if (_requestedLoad >= 0) {
        const int index = std::exchange(_requestedLoad, -1);
        BuildScene(index);
    }
    AdvanceAsyncLoad();

    RunStage(FrameStage::Draw);
}

void Engine::RunFixedStep() {
    _inFixedStep = true;
    _fixedTime += kFixedDelta;
    ++_fixedStepCount;
    RunList(_fixedUpdateList, &Component::FixedUpdate);
    RunStage(FrameStage::PhysicsStep);
    RunStage(FrameStage::Triggers);
    _scheduler.RunDueRoutines(true);
    _inFixedStep = false;
}

void Engine::RunStarts() {
    // Swap the queue out: components enabled during a Start are started next frame.
    std::vector<Component*> pending;
    pending.swap(_pendingStarts);
    for (Component* c : pending) {
        c->_startQueued = false;
        if (c->_started || !c->_live || c->IsDestroyPending()) continue;
        c->_started = true;
        c->Start();
    }
}

void Engine::RunList(std::vector<Component*>& list, void (Component::*hook)()) {
    // Only the components listed when the pass begins: one added during the pass gets its
    // first call next frame. Removed ones leave a null until the end of the frame, so
    // indices stay put while the list grows.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->_live || !c->_started || c->IsDestroyPending()) continue;
        (c->*hook)();
    }
}

void Engine::CompactLists() {
    if (_listsDirty) {
        auto compact = [](std::vector<Component*>& list, int Component::*slot) {
            size_t out = 0;
            for (Component* c : list) {
                if (!c) continue;
                c->*slot = static_cast<int>(out);
                list[out++] = c;
            }
            list.resize(out);
        };
        compact(_updateList, &Component::_updateSlot);
        compact(_lateUpdateList, &Component::_lateUpdateSlot);
        compact(_fixedUpdateList, &Component::_fixedUpdateSlot);
        _listsDirty = false;
    }
    _scheduler.Compact();
}

void Engine::SendApplicationPause(bool paused) {
    SendToComponents(&Component::OnApplicationPause, paused);
}

void Engine::SendApplicationFocus(bool hasFocus) {
    SendToComponents(&Component::OnApplicationFocus, hasFocus);
}

void Engine::SendToComponents(void (Component::*call)(bool), bool value) {
    std::vector<Ref<Component>> targets;
    VisitObjects([&](GameObject& o) {
        if (!o._activeInHierarchy || o.IsDestroyPending()) return false;
        for (const auto& c : o._components) {
            if (c->_live && !c->IsDestroyPending()) targets.emplace_back(c.get());
        }
        return false;
    });
    for (const Ref<Component>& c : targets) {
        if (c && c->_live && !c->IsDestroyPending()) (c.Get()->*call)(value);
    }
}

// ---------------------------------------------------------------------------------------
// Objects and their lifecycle

GameObject& Engine::CreateObject(std::string name) {
    const int scene = _activeScene.handle;
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = object.get();
    object->_transform = transform.get();
    object->_components.push_back(std::move(transform));
    GameObject& ref = *object;
    MadeFindable(ref);  // its Transform is findable too
    ref._slot = _objects.size();
    _objects.push_back(std::move(object));
    if (_buildDepth > 0) {
        ref._inBuild = true;
        _builtObjects.push_back(&ref);
    }
    return ref;
}

template <class Fn>
void Engine::ForEachInHierarchy(GameObject& root, Fn&& fn) {
    // Pre-order. fn returns whether to descend. Children are copied first because callbacks
    // may re-parent or create objects while we walk.
    if (!fn(root)) return;
    const std::vector<Transform*> children = root._transform->children();
    for (Transform* child : children) ForEachInHierarchy(child->gameObject(), fn);
}

void Engine::MadeFindable(GameObject& object) {
    ++s_findableVersion;
    if (s_findableLog.size() >= kFindableLogLength) {
        s_findableLog.clear();
        s_findableLogStart = s_findableVersion;
        return;
    }
    s_findableLog.emplace_back(&object);
}

void Engine::RestartFindable() {
    ++s_findableVersion;
    s_findableLog.clear();
    s_findableLogStart = s_findableVersion;
}

void Engine::Attached(GameObject& object, Component& component) {
    MadeFindable(object);
    if (object._inBuild || object.IsDestroyPending()) {
        if (object.IsDestroyPending()) component._destroyPending = true;
        return;
    }
    if (!object._activeInHierarchy) return;
    AwakeComponent(component);
    if (component._enabled && object._activeInHierarchy && !component.IsDestroyPending()) {
        EnableComponent(component);
    }
}

void Engine::AwakeComponent(Component& c) {
    c._awakened = true;
    auto enlist = [&](unsigned hook, std::vector<Component*>& list, int Component::*slot) {
        if (!(c._hooks & hook)) return;
        c.*slot = static_cast<int>(list.size());
        list.push_back(&c);
    };
    enlist(Component::kUpdate, _updateList, &Component::_updateSlot);
    enlist(Component::kLateUpdate, _lateUpdateList, &Component::_lateUpdateSlot);
    enlist(Component::kFixedUpdate, _fixedUpdateList, &Component::_fixedUpdateSlot);
    c.Awake();
}

void Engine::EnableComponent(Component& c) {
    if (c._live) return;
    c._live = true;
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStarts.push_back(&c);
    }
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c._live) return;
    c._live = false;
    c.OnDisable();
}

void Engine::UpdateActiveFlags(GameObject& root) {
    const Transform* parent = root._transform->parent();
    const bool parentActive = !parent || parent->gameObject()._activeInHierarchy;
    const bool was = root._activeInHierarchy;
    root._activeInHierarchy = root._activeSelf && parentActive;
    // Only an object coming up can be found where it was not; going down is filtered out.
    if (root._activeInHierarchy && !was) MadeFindable(root);
    for (Transform* child : root._transform->children()) UpdateActiveFlags(child->gameObject());
}

void Engine::BringUp(GameObject& root) {
    UpdateActiveFlags(root);
    // Object by object in hierarchy order: each component is awakened (the first time) and
    // enabled before the next component, and a whole object before its children.
    ForEachInHierarchy(root, [&](GameObject& o) {
        if (!o._activeInHierarchy || o.IsDestroyPending()) return false;
        if (o._inBuild) return false;
        std::vector<Component*> snapshot;
        snapshot.reserve(o._components.size());
        for (const auto& c : o._components) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            if (!o._activeInHierarchy || o.IsDestroyPending()) break;
            if (c->IsDestroyPending()) continue;
            if (!c->_awakened) AwakeComponent(*c);
            if (c->_enabled && o._activeInHierarchy && !c->IsDestroyPending()) {
                EnableComponent(*c);
            }
        }
        return true;
    });
}

void Engine::TakeDown(GameObject& root) {
    UpdateActiveFlags(root);
    // Everything under `root` that was active goes down: subtrees switched off themselves
    // were already down and are skipped.
    ForEachInHierarchy(root, [&](GameObject& o) {
        if (&o != &root && !o._activeSelf) return false;
        std::vector<Component*> snapshot;
        snapshot.reserve(o._components.size());
        for (const auto& c : o._components) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            DisableComponent(*c);
            _scheduler.StopAllOf(*c);
        }
        return true;
    });
}

void Engine::ParentChanged(GameObject& object, bool wasActiveInHierarchy) {
    const Transform* parent = object._transform->parent();
    if (parent) SetSceneOfSubtree(object, parent->gameObject()._sceneHandle);
    UpdateActiveFlags(object);
    const bool now = object._activeInHierarchy;
    if (object._inBuild || wasActiveInHierarchy == now) return;
    if (now) {
        BringUp(object);
    } else {
        TakeDown(object);
    }
}

void Engine::SetSceneOfSubtree(GameObject& root, int sceneHandle) {
    root._sceneHandle = sceneHandle;
    for (Transform* child : root._transform->children()) {
        SetSceneOfSubtree(child->gameObject(), sceneHandle);
    }
}

// ---------------------------------------------------------------------------------------
// Destruction

void Engine::RequestDestroy(Object& object, double delay) {
    if (object._destroyPending) return;
    if (delay > 0.0) {
        _delayedDestroys.push_back({Ref<Object>(&object), _time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyPending(*go);
        _destroyQueue.push_back(go);
        return;
    }
    auto& component = static_cast<Component&>(object);
    if (dynamic_cast<Transform*>(&component)) {
        Debug::LogError("a Transform cannot be destroyed on its own; destroy '" +
                        component.gameObject().name() + "' instead");
        return;
    }
    component._destroyPending = true;
    _componentDestroyQueue.push_back(&component);
}

void Engine::MarkDestroyPending(GameObject& root) {
    root._destroyPending = true;
    for (const auto& c : root._components) c->_destroyPending = true;
    for (Transform* child : root._transform->children()) MarkDestroyPending(child->gameObject());
}

void Engine::ProcessDestroys() {
    // OnDisable and OnDestroy may destroy more; keep going until nothing is queued. Memory is
    // freed only afterwards, so every Ref still reaches its object during the callbacks.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Component*> components;
        components.swap(_componentDestroyQueue);
        for (Component* c : components) {
            if (!c->_dead && !c->gameObject()._dead) DestroyComponentNow(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(_destroyQueue);
        for (GameObject* o : objects) {
            if (!o->_dead) DestroyNow(*o);
        }
    }
    if (_needsFree) FreeDestroyed();
}

void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    ForEachInHierarchy(root, [&](GameObject& o) {
        subtree.push_back(&o);
        return true;
    });
    for (GameObject* o : subtree) {
        for (const auto& c : o->_components) {
            DisableComponent(*c);
            _scheduler.StopAllOf(*c);
        }
    }
    for (GameObject* o : subtree) {
        o->_activeInHierarchy = false;
        // By index: OnDestroy may add components to a dying object; those never woke up.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_invokeCount > 0) _scheduler.CancelInvokes(*c, nullptr);
            if (c->_awakened && !c->_destroyCalled) {
                c->_destroyCalled = true;
                c->OnDestroy();
            }
        }
    }
    // Whatever was parented under the dying subtree meanwhile goes with it.
    subtree.clear();
    ForEachInHierarchy(root, [&](GameObject& o) {
        subtree.push_back(&o);
        return true;
    });
    for (GameObject* o : subtree) {
        o->_destroyPending = true;
        o->_dead = true;
        _deadObjects.push_back(o);
        for (const auto& c : o->_components) {
            // OnDestroy may have started routines of its own.
            _scheduler.StopAllOf(*c);
            if (c->_invokeCount > 0) _scheduler.CancelInvokes(*c, nullptr);
            Unregister(*c);
            c->_dead = true;
        }
    }
    if (Transform* parent = root._transform->_parent) {
        std::erase(parent->_children, root._transform);
        root._transform->_parent = nullptr;
    }
    _needsFree = true;
}

void Engine::DestroyComponentNow(Component& c) {
    DisableComponent(c);
    _scheduler.StopAllOf(c);
    if (c._invokeCount > 0) _scheduler.CancelInvokes(c, nullptr);
    if (c._awakened && !c._destroyCalled) {
        c._destroyCalled = true;
        c.OnDestroy();
    }
    _scheduler.StopAllOf(c);
    if (c._invokeCount > 0) _scheduler.CancelInvokes(c, nullptr);
    Unregister(c);
    c._dead = true;
    if (!c._gameObject->_hasDeadComponents) {
        c._gameObject->_hasDeadComponents = true;
        _objectsWithDeadComponents.push_back(c._gameObject);
    }
    _needsFree = true;
}

void Engine::Unregister(Component& c) {
    auto drop = [&](std::vector<Component*>& list, int Component::*slot) {
        if (c.*slot < 0) return;
        list[static_cast<size_t>(c.*slot)] = nullptr;
        c.*slot = -1;
        _listsDirty = true;
    };
    drop(_updateList, &Component::_updateSlot);
    drop(_lateUpdateList, &Component::_lateUpdateSlot);
    drop(_fixedUpdateList, &Component::_fixedUpdateSlot);
}

void Engine::FreeDestroyed() {
    _needsFree = false;
    // Routine frames of the dead go first: their locals may still look at their owner.
    _scheduler.Reap();
    std::erase_if(_pendingStarts, [](Component* c) { return c->_dead; });
    CompactLists();
    for (GameObject* o : _objectsWithDeadComponents) {
        std::erase_if(o->_components, [](const std::unique_ptr<Component>& c) { return c->_dead; });
        o->_hasDeadComponents = false;
    }
    _objectsWithDeadComponents.clear();
    for (GameObject* o : _deadObjects) {
        _objects[o->_slot].reset();
        ++_freeSlots;
    }
    _deadObjects.clear();
    if (_freeSlots > 32 && _freeSlots * 4 > _objects.size()) {
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
        for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_slot = i;
        _freeSlots = 0;
    }
}

// ---------------------------------------------------------------------------------------
// Builds

void Engine::BeginBuild() {
    ++_buildDepth;
}

void Engine::EndBuild() {
    if (--_buildDepth > 0) return;
    std::vector<GameObject*> built;
    built.swap(_builtObjects);
    // The tops of the built subtrees, in creation order; the rest comes up with them.
    std::vector<Ref<GameObject>> tops;
    for (GameObject* o : built) {
        const Transform* parent = o->_transform->parent();
        if (!parent || !parent->gameObject()._inBuild) tops.emplace_back(o);
    }
    for (GameObject* o : built) o->_inBuild = false;
    for (const Ref<GameObject>& top : tops) {
        if (top && !top->IsDestroyPending()) {
            UpdateActiveFlags(*top);
            if (top->_activeInHierarchy) BringUp(*top);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Scenes

int Engine::FindScene(const std::string& name) const {
    for (size_t i = 0; i < _sceneList.size(); ++i) {
        if (_sceneList[i].builder && _sceneList[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Engine::KnownScene(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < static_cast<int>(_sceneList.size()) &&
           _sceneList[static_cast<size_t>(buildIndex)].builder;
}

void Engine::LoadSceneNow(int buildIndex) {
    if (!KnownScene(buildIndex)) {
        Debug::LogError("scene " + std::to_string(buildIndex) + " is not in the scene list");
        return;
    }
    BuildScene(buildIndex);
}

void Engine::UnloadActiveScene() {
    const int handle = _activeScene.handle;
    // Objects made by the dying scene's own callbacks belong to it too; a few rounds
    // collect them.
    for (int round = 0; round < 4; ++round) {
        std::vector<GameObject*> roots;
        VisitObjects([&](GameObject& o) {
            if (o._sceneHandle == handle && !o._transform->parent() && !o._dead) {
                roots.push_back(&o);
            }
            return false;
        });
        const bool any = !roots.empty();
        for (GameObject* root : roots) RequestDestroy(*root, 0.0);
        if (!any) break;
        ProcessDestroys();
    }
    CompactLists();
}

void Engine::BuildScene(int buildIndex) {
    UnloadActiveScene();
    const SceneEntry& entry = _sceneList[static_cast<size_t>(buildIndex)];
    _activeScene = Scene{_nextSceneHandle++, buildIndex, entry.name};
    _levelLoadTime = _time;
    _sceneBuiltFrame = _frameCount;
    // Copy: a builder may register scenes.
    const SceneBuilder builder = entry.builder;
    BeginBuild();
    builder();
    EndBuild();
    const Scene loaded = _activeScene;
    const auto listeners = _sceneLoadedListeners;
    for (const auto& listener : listeners) listener(loaded);
}

void Engine::AdvanceAsyncLoad() {
    if (!_asyncLoad) return;
    AsyncOperation& op = *_asyncLoad;
    // Loading itself is quick; the progress is spread over a few frames so that a loading
    // bar has something to show and held activation can be observed.
    op._progress = std::min(0.9f, op._progress + 0.3f);
    if (op._progress >= 0.9f - 1e-6f && op.allowSceneActivation) {
        auto finished = std::move(_asyncLoad);
        BuildScene(finished->_buildIndex);
        finished->_progress = 1.0f;
        finished->_done = true;
    }
}

}  // namespace hideout
