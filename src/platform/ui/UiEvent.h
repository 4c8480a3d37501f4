#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace hideout {

/// A list of listeners called in the order they were added.
class UiEvent {
public:
    /// Adds a listener; adding one from inside a call takes effect from the next call.
    void AddListener(std::function<void()> listener) {
        if (listener) _listeners.push_back(std::move(listener));
    }
    /// Removes every listener; from inside a call, the rest of that call still happens.
    void RemoveAllListeners() { _listeners.clear(); }
    /// Calls every listener. A listener may destroy the object that owns this event: the
    /// call works on a copy of the list.
    void Invoke() const {
        const std::vector<std::function<void()>> listeners = _listeners;
        for (const auto& listener : listeners) listener();
    }
    size_t listenerCount() const { return _listeners.size(); }

private:
    std::vector<std::function<void()>> _listeners;
};

}  // namespace hideout
