/*
 * Carries out a component's requests by passing them to its game object or to the current engine
 * and its scheduler. Routines and delayed calls are registered under this component, which lets
 * them be stopped or queried per owner. The enabled flag is the only state written here. Tag and
 * transform lookups need the component to be attached already.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

bool Component::CompareTag(const std::string& tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake or under an inactive object, only the flag changes.
    if (!_awakened || !_gameObject->activeInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (enabled) {
        // A component awaiting destruction keeps the flag but is not enabled in the engine.
        if (!IsDestroyPending()) engine.EnableComponent(*this);
    } else {
        engine.DisableComponent(*this);
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    return Engine::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    // The lock gives null once the state is gone; the owner check spares other components'
    // routines.
    auto state = routine._state.lock();
    if (state && state->owner == this) Engine::Current().scheduler().Stop(*state);
}

void Component::StopAllCoroutines() {
    Engine::Current().scheduler().StopAllOf(*this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> action) {
    Engine::Current().scheduler().AddInvoke(*this, name, delay, 0.0, std::move(action));
}

void Component::InvokeRepeating(const std::string& name, float delay, float repeatRate,
                                std::function<void()> action) {
    // The negated test also refuses NaN; 0 is what Invoke passes for a single call.
    if (!(repeatRate > 0.0f)) {
        Debug::LogError("InvokeRepeating '" + name + "' needs a repeat rate above 0");
        return;
    }
    Engine::Current().scheduler().AddInvoke(*this, name, delay, repeatRate, std::move(action));
}

void Component::CancelInvoke(const std::string& name) {
    // A null name, as in the overload below, matches every name.
    Engine::Current().scheduler().CancelInvokes(*this, &name);
}
void Component::CancelInvoke() {
    Engine::Current().scheduler().CancelInvokes(*this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().scheduler().HasInvoke(*this, &name);
}
bool Component::IsInvoking() const {
    return Engine::Current().scheduler().HasInvoke(*this, nullptr);
}

}  // namespace hideout
