#pragma once

#include "framework/singleton/SingletonSlot.h"

namespace hideout {

/// One reachable instance of a component class T that is meant to outlive scene loads (T
/// derives from KX_PersistentSingleton<T>). The first instance wins: a later copy destroys
/// its own object. The base does not mark the object to survive loads; a DontDestroy beside
/// it (or T's own code) does.
template <class T>
class KX_PersistentSingleton : public SingletonSlot<T> {
public:
    /// The known instance, else the first active T of the loaded scenes; nullptr for none.
    /// Never creates one.
    static T* Instance() { return SingletonSlot<T>::Known(); }

    /// Registers this instance, or, when another one already serves, destroys this object.
    /// Every level carries a copy so that it can be started on its own; the copy of the
    /// first scene keeps its state for the whole run. A derived step that runs after this
    /// one can tell it is the doomed copy by `gameObject().IsDestroyPending()`.
    void Awake() override {
        Component::Awake();
        T* self = static_cast<T*>(this);
        Ref<T>& slot = SingletonSlot<T>::_instance;
        if (!slot) {
            slot = self;
        } else if (slot.Get() != self) {
            Object::Destroy(this->gameObject());
        }
    }
};

}  // namespace hideout
