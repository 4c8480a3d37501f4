#pragma once

#include "framework/singleton/SingletonSlot.h"

namespace hideout {

/// One reachable instance of a component class T that always survives scene loads and is
/// made on demand (T derives from KX_PersistentHumbleSingleton<T>). The newest instance wins:
/// it destroys every older one.
template <class T>
class KX_PersistentHumbleSingleton : public SingletonSlot<T> {
public:
    /// The known instance, else the first active T of the loaded scenes, else a new T on a
    /// hidden, never-saved object of its own. Never nullptr while an engine runs.
    static T* Instance() {
        Ref<T>& slot = SingletonSlot<T>::_instance;
        if (SingletonSlot<T>::Known() == nullptr) {
            GameObject& holder = GameObject::Create("");
            holder.SetHideFlags(HideFlags::HideAndDontSave);
            slot = &holder.AddComponent<T>();
        }
        return slot.Get();
    }

    /// Game time in seconds at which this instance was created. Taken at construction as well
    /// as in the creation step, so that an instance of the same scene that is not awake yet
    /// counts as just as new, not as older, and is spared.
    float InitializationTime = Time::time();

    /// Stamps the creation time, survives loads and destroys every strictly older instance.
    void Awake() override {
        Component::Awake();
        T* self = static_cast<T*>(this);
        InitializationTime = Time::time();
        DontDestroyOnLoad(this->gameObject());
        // A snapshot: the destroys below take effect at the end of the frame anyway.
        for (T* other : FindObjectsOfType<T>()) {
            if (other == self || !(other->InitializationTime < InitializationTime)) continue;
            Object::Destroy(other->gameObject());
        }
        // An older instance in the slot keeps it until its destruction takes effect at the
        // end of the frame; the next Instance() then finds this one.
        Ref<T>& slot = SingletonSlot<T>::_instance;
        if (!slot) slot = self;
    }
};

}  // namespace hideout
