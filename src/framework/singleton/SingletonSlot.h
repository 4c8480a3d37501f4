#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// What the three singleton bases share: the static slot of a class T and the lookup that
/// fills it from the loaded scenes.
template <class T>
class SingletonSlot : public Component {
protected:
    /// The known instance, else the first active T of the loaded scenes; nullptr for none.
    static T* Known() {
        if (_instance) return _instance.Get();
        // Callers ask every frame, often when no T exists at all (a level opened on its own
        // has no loading panel); a full scan each time was a quarter of a headless round.
        const uint64_t version = Engine::FindableVersion();
        if (_missedAt == version) return nullptr;
        _instance = FindObjectOfType<T>();
        _missedAt = _instance ? kNever : version;
        return _instance.Get();
    }

    /// The known instance; a Ref, so an instance of an unloaded scene reads as none.
    static inline Ref<T> _instance;

private:
    static constexpr uint64_t kNever = ~uint64_t{0};
    /// Engine::FindableVersion() when the last scan found no T.
    static inline uint64_t _missedAt = kNever;
};

}  // namespace hideout
