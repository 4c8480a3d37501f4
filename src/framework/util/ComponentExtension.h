#pragma once

#include <functional>

#include "platform/core/Core.h"

namespace hideout {

/// Helpers on components.
class ComponentExtension {
public:
    /// Runs `action` once after `time` seconds of game time, as a routine of `input`: it
    /// stops if `input`'s object is deactivated or destroyed first, and it does not advance
    /// while the time scale is 0. Returns the routine (empty if `input`'s object is inactive).
    static Coroutine ActionWaitForSeconds(Component& input, float time,
                                          std::function<void()> action);
};

}  // namespace hideout
