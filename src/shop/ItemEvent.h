#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "economy/IItem.h"

namespace hideout {

/// A list of listeners called synchronously, in the order they were added, with the event's
/// arguments. A listener may destroy what owns the event: each call works on a copy of the
/// list.
template <class... Args>
class ItemEvent {
public:
    void AddListener(std::function<void(Args...)> listener) {
        if (listener) _listeners.push_back(std::move(listener));
    }
    void RemoveAllListeners() { _listeners.clear(); }
    void Invoke(Args... args) const {
        const auto listeners = _listeners;
        for (const auto& listener : listeners) listener(args...);
    }
    size_t listenerCount() const { return _listeners.size(); }

private:
    std::vector<std::function<void(Args...)>> _listeners;
};

/// A cell was tapped: the item's id and category.
using EventItem = ItemEvent<int, E_ITEM_CATEGORY>;
/// A tap put an owned item in use in this category.
using EventUsedItem = ItemEvent<E_ITEM_CATEGORY>;
/// A cell's item, for the shop's own buttons.
using EventShowBtnSuppItem = ItemEvent<IItem&>;

}  // namespace hideout
