/*
 * Keeps a current state with its own clock, and in Update takes at most one transition per frame
 * before advancing that clock.
 */
#include "platform/render/Animator.h"

#include "platform/core/Time.h"

namespace hideout {

void Animator::Play(std::string_view state) {
    if (_state == state) return;
    _state = std::string(state);
    _stateTime = 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    _bools[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = _bools.find(std::string(name));
    return it != _bools.end() && it->second;
}

void Animator::AddTransition(std::string from, std::string to, std::string parameter, bool value) {
    _transitions.push_back({std::move(from), std::move(to), std::move(parameter), value});
}

void Animator::Update() {
    for (const Transition& t : _transitions) {
        // A transition to the current state is skipped because a match ends the loop: it would
        // otherwise block the ones after it.
        if (t.to == _state || (!t.from.empty() && t.from != _state)) continue;
        if (GetBool(t.parameter) != t.value) continue;
        Play(t.to);
        break;
    }
    // A negative speed counts as 0, so state time does not run backwards.
    _stateTime += Time::deltaTime() * (speed > 0.0f ? speed : 0.0f);
}

}  // namespace hideout
