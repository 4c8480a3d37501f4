#pragma once

#include "framework/singleton/SingletonSlot.h"

namespace hideout {

/// One reachable instance of a scene-bound component class T (T derives from
/// KX_Singleton<T>). The instance created last wins; older ones stay alive untouched.
template <class T>
class KX_Singleton : public SingletonSlot<T> {
public:
    /// The known instance, else the first active T of the loaded scenes; nullptr for none.
    /// Never creates one.
    static T* Instance() { return SingletonSlot<T>::Known(); }

    /// Takes the slot unconditionally: a level that brings a fresh copy must be served by
    /// that copy, not by whatever registered before it.
    void Awake() override {
        Component::Awake();
        SingletonSlot<T>::_instance = static_cast<T*>(this);
    }
};

}  // namespace hideout
