#pragma once

#include "platform/physics/RoundCollider.h"

namespace hideout {

/// A sphere; in the plane, a circle.
class SphereCollider : public RoundCollider {
public:
    /// A sphere of `radius` centred at `center` in the object's local space.
    explicit SphereCollider(float radius = 0.5f, const Vector3& center = Vector3(0.0f))
        : RoundCollider(radius, center) {}
};

}  // namespace hideout
