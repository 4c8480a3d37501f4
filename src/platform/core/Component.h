#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hideout {

class Collider;
class GameObject;
class Transform;

/// A behaviour attached to a game object. Derive from it and override the hooks you need;
/// an override calls its base class's hook first. Hooks are public so the engine can tell at
/// AddComponent which per-frame hooks a class really has (per-frame work is opt-in).
///
/// Lifecycle, in the order the engine calls it:
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// Once, when the object is first active in the hierarchy (at once for AddComponent on an
    /// active object; after the whole scene is built for a scene load). Other components of
    /// the scene exist but may not be awake yet. Runs even if the component is disabled.
    virtual void Awake() {}
    /// Each time the component becomes enabled and active in the hierarchy; right after Awake
    /// the first time.
    virtual void OnEnable() {}
    /// Once, before the first Update, LateUpdate or FixedUpdate, in the frame after it was
    /// enabled for the first time. Every object of a loaded scene is awake by then.
    virtual void Start() {}
    /// Every fixed step of 0.02 s of game time, before the physics step.
    virtual void FixedUpdate() {}
    /// Every frame, after the fixed steps and input.
    virtual void Update() {}
    /// Every frame, after Update and the routines that were due.
    virtual void LateUpdate() {}
    /// After the physics step, when another collider starts or stops touching a trigger
    /// collider of this object (or this object's trigger touches another).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// When the app goes to the background (true) and comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// When the app's window gains (true) or loses (false) the keyboard focus; a window
    /// behind another still runs, unlike a paused app.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    /// When the component stops being enabled and active: disabled, its object deactivated,
    /// or destroyed (then before OnDestroy).
    virtual void OnDisable() {}
    /// Once, at the end of the frame in which it was destroyed, if it was ever awake.
    virtual void OnDestroy() {}

    /// The object this component is attached to. Valid from Awake on (not in the constructor).
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    /// The component's own switch. Disabling stops its per-frame hooks, not its routines.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy, and awake.
    bool isActiveAndEnabled() const { return _live; }

    // Routines ---------------------------------------------------------------------------

    /// Runs `routine` at once up to its first wait and keeps it running until it ends, is
    /// stopped, or this object is deactivated or destroyed. Refused (with a log line and an
    /// empty handle) when the object is not active in the hierarchy.
    /// @warning A routine must not be a capturing lambda: its captures die with the lambda
    /// object. Use a member function or pass what it needs as parameters.
    Coroutine StartCoroutine(Routine routine);
    /// Stops a routine this component started. Stopping a finished or empty one does nothing.
    void StopCoroutine(const Coroutine& routine);
    /// Stops every routine of this component.
    void StopAllCoroutines();

    // Delayed calls by name (game time; they outlive deactivation, not destruction) ------

    /// Calls `action` once after `delay` seconds of game time.
    void Invoke(const std::string& name, float delay, std::function<void()> action);
    /// Calls `action` after `delay` seconds, then every `repeatRate` seconds (> 0).
    void InvokeRepeating(const std::string& name, float delay, float repeatRate,
                         std::function<void()> action);
    /// Cancels the pending calls named `name` of this component.
    void CancelInvoke(const std::string& name);
    /// Cancels every pending call of this component.
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    // Lookups on the owning object --------------------------------------------------------

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    bool CompareTag(const std::string& tag) const;

    /// Per-frame hooks a class overrides, found at compile time.
    enum Hooks : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    template <class T>
    static constexpr unsigned HooksOf() {
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= kFixedUpdate;
        return mask;
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;

    GameObject* _gameObject = nullptr;
    unsigned _hooks = 0;
    bool _enabled = true;
    bool _awakened = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;  // OnEnable called and no OnDisable since
    bool _destroyCalled = false;
    bool _dead = false;
    std::vector<RoutineState*> _routines;  // owned by the scheduler; dropped when reaped
    int _invokeCount = 0;
    // Slots in the engine's per-frame lists, or -1.
    int _updateSlot = -1;
    int _lateUpdateSlot = -1;
    int _fixedUpdateSlot = -1;
};

}  // namespace hideout

#include "platform/core/GameObject.h"

namespace hideout {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
}  // namespace hideout
