/*
 * Runs a state machine over scene objects by turning one object on and the others off. A request
 * goes through ChangeState, which either queues it behind a running switch or hands it to Switch
 * and then drains the queue. Switch looks up the target, lets handlers veto, and only then touches
 * the current state. Awake fills the list that lookups search, so it has to run before Start
 * enters the default state.
 */
#include "ai/state/StateManager.h"

#include <exception>

namespace hideout {

void StateManager::Awake() {
    Component::Awake();
    if (!addChildrenToStates) return;
    // A child also listed as scene data ends up twice; harmless, as lookups take the first.
    for (Transform* child : transform().children()) states.emplace_back(&child->gameObject());
}

void StateManager::Start() {
    Component::Start();
    // A state entered before this point is kept, and the default is skipped.
    if (!_current && !defaultState.empty()) ChangeState(defaultState);
}

void StateManager::OnDestroy() {
    Component::OnDestroy();
    if (!_current) return;
    if (IState* state = StateOf(_current.Get())) state->OnExit();
    _current = nullptr;
}

void StateManager::OnStateChanging(StateChangingEventArgs& e) {
    stateChanging.Raise(*this, e);
}

void StateManager::OnStateChanged(StateChangedEventArgs& e) {
    stateChanged.Raise(*this, e);
}

GameObject* StateManager::GetState(const std::string& stateName) const {
    for (const Ref<GameObject>& state : states) {
        if (state && !state->IsDestroyPending() && state->name() == stateName) return state.Get();
    }
    return nullptr;
}

std::optional<std::string> StateManager::NameOf(const Ref<GameObject>& state) {
    if (!state) return std::nullopt;
    return state->name();
}

IState* StateManager::StateOf(GameObject* state) {
    if (!state) return nullptr;
    for (const auto& component : state->components()) {
        if (auto* found = dynamic_cast<IState*>(component.get())) return found;
    }
    return nullptr;
}

void StateManager::ChangeState(const std::string& stateName, const StateParameters* parameters,
                               std::function<void()> changed) {
    if (_isStateChanging) {
        // The parameters are copied because the caller's pointer may no longer be valid when the
        // request is replayed.
        _changeStateQueue.push_back(
            {stateName, parameters ? std::optional<StateParameters>(*parameters) : std::nullopt,
             std::move(changed)});
        return;
    }
    _isStateChanging = true;
    std::exception_ptr failure;
    try {
        Switch(stateName, parameters, changed);
    } catch (...) {
        // Held back so that a throwing switch still clears the guard and lets the queued requests
        // run.
        failure = std::current_exception();
    }
    // The machine takes requests again before the queue is served, so a replay runs in full
    // and whatever it queues meanwhile is served by its own drain.
    _isStateChanging = false;
    while (!_changeStateQueue.empty()) {
        Request next = std::move(_changeStateQueue.front());
        _changeStateQueue.pop_front();
        try {
            // With B and C queued during A, this call runs B, whose own drain then runs C, and the
            // outer loop finds the queue empty.
            ChangeState(next.stateName, next.parameters ? &*next.parameters : nullptr,
                        std::move(next.changed));
        } catch (...) {
            // Only the first failure is kept for the caller; later ones are dropped.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void StateManager::Switch(const std::string& stateName, const StateParameters* parameters,
                          const std::function<void()>& changed) {
    GameObject* target = GetState(stateName);
    if (!target) return;
    StateChangingEventArgs changing(currentStateName(), target->name());
    OnStateChanging(changing);
    if (changing.cancel) return;

    if (IState* leaving = StateOf(_current.Get())) leaving->OnExit();
    _last = _current;
    // Disable callbacks see no current state, while last() already gives the one being left.
    _current = nullptr;
    // A snapshot: a disable callback may add or drop states.
    const std::vector<Ref<GameObject>> snapshot = states;
    for (const Ref<GameObject>& state : snapshot) {
        if (state && state.Get() != target) state->SetActive(false);
    }
    _current = target;
    target->SetActive(true);
    if (IState* entering = StateOf(target)) entering->OnEnter(parameters);

    // The guard is still set here, so a switch requested by the callback waits until the
    // stateChanged handlers have run.
    if (changed) changed();
    StateChangedEventArgs done(lastStateName(), currentStateName());
    OnStateChanged(done);
}

}  // namespace hideout
