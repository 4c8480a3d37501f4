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
        if (!_instance) _instance = FindObjectOfType<T>();
        return _instance.Get();
    }

    /// The known instance; a Ref, so an instance of an unloaded scene reads as none.
    static inline Ref<T> _instance;
};

}  // namespace hideout
