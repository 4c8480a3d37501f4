#pragma once

#include <vector>

#include "platform/core/GameObject.h"

namespace hideout {

/// First T on an object active in the hierarchy, in creation order (inactive objects too
/// when asked); disabled components count. nullptr if there is none.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    GameObject::ForEachObject([&](GameObject& o) {
        if (found || (!includeInactive && !o.activeInHierarchy())) return;
        found = o.GetComponent<T>();
    });
    return found;
}

/// Every T on objects active in the hierarchy (inactive too when asked), in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    GameObject::ForEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace hideout
