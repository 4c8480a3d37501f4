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
// Ids grow within one engine's life and order its objects by creation. They start again
// with each engine: containers hashed by id (the physics world's touching pairs) then walk
// in the same order in every run, so a second run in one process replays the first.
uint64_t s_lastInstanceId = 0;
}  // namespace

void Object::RestartInstanceIds() {
    s_lastInstanceId = 0;
}

Object::Object() : _instanceId(++s_lastInstanceId) {}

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
