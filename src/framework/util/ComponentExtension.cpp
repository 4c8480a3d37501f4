#include "framework/util/ComponentExtension.h"

namespace hideout {

namespace {

// A free function, not a lambda: a routine's arguments live in its frame, captures would not.
Routine WaitThen(float time, std::function<void()> action) {
    co_await WaitForSeconds(time);
    if (action) action();
}

}  // namespace

Coroutine ComponentExtension::ActionWaitForSeconds(Component& input, float time,
                                                   std::function<void()> action) {
    return input.StartCoroutine(WaitThen(time, std::move(action)));
}

}  // namespace hideout
