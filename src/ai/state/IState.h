#pragma once

#include <any>
#include <string>
#include <unordered_map>

namespace hideout {

/// What a state is entered with: text keys to values of any kind.
using StateParameters = std::unordered_map<std::string, std::any>;

/// Implemented by a component on a state object that wants to hear of its state being
/// entered and left, beside its object's enable and disable callbacks.
class IState {
public:
    /// Right after the state became current; `parameters` may be nullptr.
    virtual void OnEnter(const StateParameters* parameters) = 0;
    /// Right before another switch leaves the state, or when its machine is destroyed.
    virtual void OnExit() = 0;

protected:
    ~IState() = default;
};

/// The argument-free form of IState; kept for states that need no parameters.
class IStateListener {
public:
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;

protected:
    ~IStateListener() = default;
};

}  // namespace hideout
