#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"

namespace hideout {

class GameObject;

/// Base of everything the engine owns and Refs can point at: game objects and components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique within the engine's life, increasing in creation order.
    uint64_t GetInstanceID() const { return _instanceId; }
    /// Starts the ids again from 1; a new engine does, before it holds any object.
    static void RestartInstanceIds();

    /// True from the Destroy call until the object is freed at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    /// Destroys `object` at the end of this frame, or at the end of the first frame at least
    /// `delay` seconds of game time from now. Destroying a game object destroys its children.
    /// The object still receives OnDisable and OnDestroy; nothing else from the Destroy call on.
    static void Destroy(Object* object, float delay = 0.0f);
    static void Destroy(Object& object, float delay = 0.0f) { Destroy(&object, delay); }

private:
    friend class Engine;
    friend detail::HandleBlock* detail::AcquireHandle(Object*);

    uint64_t _instanceId;
    detail::HandleBlock* _handle = nullptr;
    bool _destroyPending = false;
};

}  // namespace hideout
