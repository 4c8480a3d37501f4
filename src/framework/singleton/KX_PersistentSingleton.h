#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// One reachable instance of a component class T that is meant to outlive scene loads (T
/// derives from KX_PersistentSingleton<T>). The first instance wins: a later copy destroys
/// its own object. The base does not mark the object to survive loads; a DontDestroy beside
/// it (or T's own code) does.
template <class T>
class KX_PersistentSingleton : public Component {
public:
    /// The known instance, else the first active T of the loaded scenes; nullptr for none.
    /// Never creates one.
    static T* Instance() {
        if (!_instance) _instance = FindObjectOfType<T>();
        return _instance.Get();
    }

    /// Registers this instance, or, when another one already serves, destroys this object.
    /// Every level carries a copy so that it can be started on its own; the copy of the
    /// first scene keeps its state for the whole run. A derived step that runs after this
    /// one can tell it is the doomed copy by `gameObject().IsDestroyPending()`.
    void Awake() override {
        Component::Awake();
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = self;
        } else if (_instance.Get() != self) {
            Object::Destroy(gameObject());
        }
    }

protected:
    /// The known instance; a Ref, so an instance of an unloaded scene reads as none.
    static inline Ref<T> _instance;
};

}  // namespace hideout
