#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hideout {

namespace detail {
/// The last full scan for components of type T, kept while Engine::FindableVersion() says
/// nothing new could be found. Only removals can happen meanwhile, so filtering the kept
/// list gives exactly what a new scan would, in the same order. Callers ask every frame
/// (singleton slots, the bot), and a scan casts every component of every object.
template <class T>
class TypeScan {
public:
    static std::vector<T*> All(bool includeInactive) {
        const TypeScan& scan = Current(includeInactive);
        std::vector<T*> out;
        out.reserve(scan._found.size());
        for (const Ref<T>& ref : scan._found) {
            if (T* t = ref.Get(); t && Findable(*t, includeInactive)) out.push_back(t);
        }
        return out;
    }

    static T* First(bool includeInactive) {
        for (const Ref<T>& ref : Current(includeInactive)._found) {
            if (T* t = ref.Get(); t && Findable(*t, includeInactive)) return t;
        }
        return nullptr;
    }

private:
    static constexpr uint64_t kNever = ~uint64_t{0};

    static const TypeScan& Current(bool includeInactive) {
        TypeScan& scan = includeInactive ? s_inactiveToo : s_activeOnly;
        if (scan._version != Engine::FindableVersion()) scan.Rescan(includeInactive);
        return scan;
    }

    static bool Findable(const T& t, bool includeInactive) {
        const GameObject& o = t.gameObject();
        return !t.IsDestroyPending() && !o.IsDestroyPending() &&
               (includeInactive || o.activeInHierarchy());
    }

    void Rescan(bool includeInactive) {
        _found.clear();
        GameObject::ForEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (T* t : o.GetComponents<T>()) _found.emplace_back(t);
        });
        _version = Engine::FindableVersion();
    }

    static inline TypeScan s_activeOnly;
    static inline TypeScan s_inactiveToo;
    std::vector<Ref<T>> _found;
    uint64_t _version = kNever;
};
}  // namespace detail

/// First T on an object active in the hierarchy, in creation order (inactive objects too
/// when asked); disabled components count. nullptr if there is none.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return detail::TypeScan<T>::First(includeInactive);
}

/// Every T on objects active in the hierarchy (inactive too when asked), in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return detail::TypeScan<T>::All(includeInactive);
}

}  // namespace hideout
