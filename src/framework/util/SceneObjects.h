#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Switches `object` on or off; an empty reference (left unset by the scene, or to an object
/// already destroyed) is passed over, as every scene-data field may be.
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace hideout
