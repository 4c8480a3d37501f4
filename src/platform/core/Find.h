#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hideout {

namespace detail {
/// The last scan for components of type T, kept while Engine::FindableVersion() says nothing
/// new could be found. Only removals can happen meanwhile, so filtering the kept list gives
/// exactly what a new scan would, in the same order. When the version moves, only the objects
/// the engine logged since are looked at, and the list is put back in creation order. Callers
/// ask every frame (singleton slots, the bot), a full scan casts every component of every
/// object, and particles and footprints are made all through a round.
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
        if (scan._version != Engine::FindableVersion()) scan.CatchUp(includeInactive);
        return scan;
    }

    void CatchUp(bool includeInactive) {
        const uint64_t start = Engine::FindableLogStart();
        if (_version == kNever || _version < start) {
            Rescan(includeInactive);
            return;
        }
        std::erase_if(_found, [](const Ref<T>& ref) { return !ref.Get(); });
        const size_t kept = _found.size();
        const std::vector<Ref<GameObject>>& log = Engine::FindableLog();
        for (size_t i = static_cast<size_t>(_version - start); i < log.size(); ++i) {
            const GameObject* o = log[i].Get();
            if (!o || o->IsDestroyPending() || (!includeInactive && !o->activeInHierarchy())) {
                continue;
            }
            for (T* t : o->GetComponents<T>()) {
                const auto same = [t](const Ref<T>& ref) { return ref.Get() == t; };
                if (std::none_of(_found.begin(), _found.end(), same)) _found.emplace_back(t);
            }
        }
        if (_found.size() != kept) {
            // Ids are handed out in creation order, and an object's before its components'.
            std::sort(_found.begin(), _found.end(), [](const Ref<T>& a, const Ref<T>& b) {
                const T& x = *a.Get();
                const T& y = *b.Get();
                const uint64_t ox = x.gameObject().GetInstanceID();
                const uint64_t oy = y.gameObject().GetInstanceID();
                return ox != oy ? ox < oy : x.GetInstanceID() < y.GetInstanceID();
            });
        }
        _version = Engine::FindableVersion();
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
