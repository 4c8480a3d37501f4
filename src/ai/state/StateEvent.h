#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hideout {

/// Raised before a switch; a handler may veto it by setting `cancel`.
class StateChangingEventArgs {
public:
    StateChangingEventArgs(std::optional<std::string> from, std::string to)
        : _from(std::move(from)), _to(std::move(to)) {}

    /// The current state's name, or none.
    const std::optional<std::string>& from() const { return _from; }
    /// The target state's name.
    const std::string& to() const { return _to; }

    bool cancel = false;

private:
    std::optional<std::string> _from;
    std::string _to;
};

/// Raised after a completed switch.
class StateChangedEventArgs {
public:
    StateChangedEventArgs(std::optional<std::string> from, std::optional<std::string> to)
        : _from(std::move(from)), _to(std::move(to)) {}

    /// The previous state's name, or none.
    const std::optional<std::string>& from() const { return _from; }
    /// The new current state's name.
    const std::optional<std::string>& to() const { return _to; }

private:
    std::optional<std::string> _from;
    std::optional<std::string> _to;
};

/// A list of handlers taking (sender, arguments), called in the order they were added.
template <class Sender, class Args>
class StateEvent {
public:
    using Handler = std::function<void(Sender&, Args&)>;
    /// Names an added handler for its removal.
    using HandlerId = unsigned;

    HandlerId Add(Handler handler) {
        _handlers.emplace_back(++_lastId, std::move(handler));
        return _lastId;
    }
    /// Removing an unknown or already removed id does nothing.
    void Remove(HandlerId id) {
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    bool empty() const { return _handlers.empty(); }

    /// Calls every handler present when raising starts: one that adds or removes handlers
    /// changes the list for the next raise, not this one.
    void Raise(Sender& sender, Args& args) const {
        const auto snapshot = _handlers;
        for (const auto& entry : snapshot) entry.second(sender, args);
    }

private:
    std::vector<std::pair<HandlerId, Handler>> _handlers;
    HandlerId _lastId = 0;
};

}  // namespace hideout
