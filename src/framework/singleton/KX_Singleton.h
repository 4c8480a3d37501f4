#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// One reachable instance of a scene-bound component class T (T derives from
/// KX_Singleton<T>). The instance created last wins; older ones stay alive untouched.
template <class T>
class KX_Singleton : public Component {
public:
    /// The known instance, else the first active T of the loaded scenes; nullptr for none.
    /// Never creates one.
    static T* Instance() {
        if (!_instance) _instance = FindObjectOfType<T>();
        return _instance.Get();
    }

    /// Takes the slot unconditionally: a level that brings a fresh copy must be served by
    /// that copy, not by whatever registered before it.
    void Awake() override {
        Component::Awake();
        _instance = static_cast<T*>(this);
    }

protected:
    /// The known instance; a Ref, so an instance of an unloaded scene reads as none.
    static inline Ref<T> _instance;
};

}  // namespace hideout
