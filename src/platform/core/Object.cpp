#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace hideout {

namespace detail {
// The block is shared by the object and its Refs and freed by whichever lets go last;
// an intrusive count keeps Ref reads to one pointer hop on the main thread.
HandleBlock* AcquireHandle(Object* object) {
    if (!object->_handle) object->_handle = new HandleBlock{object, 1};
    ++object->_handle->refs;
    return object->_handle;
}

void ReleaseHandle(HandleBlock* block) {
    if (block && --block->refs == 0) delete block;
}
}  // namespace detail

namespace {
uint64_t NextInstanceId() {
    // Ids only need to grow within one process; they also order objects by creation.
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : _instanceId(NextInstanceId()) {}

Object::~Object() {
    if (_handle) {
        _handle->target = nullptr;
        detail::ReleaseHandle(_handle);
    }
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    Engine::Current().RequestDestroy(*object, delay);
}

}  // namespace hideout
