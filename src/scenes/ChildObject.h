#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace hideout {

/// A new object `name` under `parent`, placed at `localPosition` in the parent's space
/// (unrotated, unscaled) and switched on or off as `active` says. Every scene builder makes
/// its children through this, so a position given to one always means the same thing.
GameObject& Child(GameObject& parent, const std::string& name,
                  const Vector3& localPosition = Vector3(0.0f), bool active = true);

}  // namespace hideout
