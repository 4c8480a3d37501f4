#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace hideout {

/// A character's animation state machine, reduced to what the game drives: one current state
/// by name, the time spent in it and named boolean parameters. The figure drawing reads the
/// state and its time to pose the body. The game's states are "Idle", "IdleWater", "Run",
/// "Swim", "Seek", "Won0".."Won3", "Lost0" and "Lost1"; any other name is accepted and drawn as
/// idle.
///
/// Parameters change nothing by themselves. Transitions added with AddTransition switch the
/// state when a parameter takes a value: each Update checks them in the order added and takes
/// the first that applies.
class Animator final : public Component {
public:
    /// How fast state time runs, as a multiple of game time; >= 0. Default 1.
    float speed = 1.0f;

    /// Starts with this state. Default "Idle".
    explicit Animator(std::string initialState = "Idle") : _state(std::move(initialState)) {}

    /// Switches to `state` with its time at 0. Playing the current state again keeps its
    /// time running.
    void Play(std::string_view state);
    /// The state playing.
    const std::string& currentState() const { return _state; }
    /// Whether `state` is the current one.
    bool IsInState(std::string_view state) const { return _state == state; }
    /// Seconds of state time spent in the current state (scaled by `speed`).
    float stateTime() const { return _stateTime; }

    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool GetBool(std::string_view name) const;

    /// Switches to `to` whenever parameter `parameter` is `value` and the current state is
    /// `from` (an empty `from` means any state but `to` itself).
    void AddTransition(std::string from, std::string to, std::string parameter, bool value);

    void Update() override;

private:
    struct Transition {
        std::string from;
        std::string to;
        std::string parameter;
        bool value;
    };

    std::string _state;
    float _stateTime = 0.0f;
    std::unordered_map<std::string, bool> _bools;
    std::vector<Transition> _transitions;
};

}  // namespace hideout
