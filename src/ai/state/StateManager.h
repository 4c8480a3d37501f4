#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/state/IState.h"
#include "ai/state/StateEvent.h"
#include "platform/core/Core.h"

namespace hideout {

/// A finite state machine whose states are scene objects: after each switch exactly one of
/// them is active. Switches go by the state object's name; a switch asked for while another
/// is under way (from an enable callback, a handler, OnEnter or OnExit) waits in a queue and
/// runs, first in first out, as soon as that one is done.
class StateManager : public Component {
public:
    using ChangingEvent = StateEvent<StateManager, StateChangingEventArgs>;
    using ChangedEvent = StateEvent<StateManager, StateChangedEventArgs>;

    /// The state objects; a state's name is its object's name. Scene data, may be empty.
    std::vector<Ref<GameObject>> states;
    /// When created, the direct children are appended to `states`. Default true.
    bool addChildrenToStates = true;
    /// Entered before the first frame when no state is current yet; empty for none.
    std::string defaultState;

    /// Raised before a switch, with this manager as sender; a handler may cancel it.
    ChangingEvent stateChanging;
    /// Raised after a switch.
    ChangedEvent stateChanged;

    /// Switches to the state named `stateName` (case-sensitive); `parameters` (may be
    /// nullptr) goes to its IState's OnEnter and `changed` runs after the switch. An unknown
    /// name or a vetoed switch changes nothing and calls nothing. Switching to the current
    /// state runs in full (events, OnExit, OnEnter, the callback) but its object stays
    /// active, so its enable callbacks do not run again. A failure thrown by a handler, a
    /// state or the callback reaches the caller after the queue has been served.
    void ChangeState(const std::string& stateName, const StateParameters* parameters = nullptr,
                     std::function<void()> changed = {});
    /// The first state object, still alive, named `stateName`; nullptr for none.
    GameObject* GetState(const std::string& stateName) const;

    /// The state current before the last completed switch, or nullptr.
    GameObject* last() const { return _last.Get(); }
    /// The active state, or nullptr.
    GameObject* current() const { return _current.Get(); }
    /// Their names; none when there is no such object or it has been destroyed.
    std::optional<std::string> lastStateName() const { return NameOf(_last); }
    std::optional<std::string> currentStateName() const { return NameOf(_current); }

    /// Collects the child states.
    void Awake() override;
    /// Enters the default state.
    void Start() override;
    /// Leaves the current state (its OnExit), raising no event.
    void OnDestroy() override;

protected:
    /// Raises `stateChanging`.
    virtual void OnStateChanging(StateChangingEventArgs& e);
    /// Raises `stateChanged`.
    virtual void OnStateChanged(StateChangedEventArgs& e);

private:
    struct Request {
        std::string stateName;
        std::optional<StateParameters> parameters;
        std::function<void()> changed;
    };

    static std::optional<std::string> NameOf(const Ref<GameObject>& state);
    static IState* StateOf(GameObject* state);
    /// Steps 3 to 10 of a switch: everything the re-entrance guard covers.
    void Switch(const std::string& stateName, const StateParameters* parameters,
                const std::function<void()>& changed);

    Ref<GameObject> _last;
    Ref<GameObject> _current;
    bool _isStateChanging = false;
    std::deque<Request> _changeStateQueue;
};

}  // namespace hideout
