#pragma once

#include "platform/physics/RoundCollider.h"

namespace hideout {

/// An upright capsule, the usual character shape; in the plane, a circle like a sphere's
/// (its height and any tilt are kept off the collisions).
class CapsuleCollider : public RoundCollider {
public:
    /// A capsule of `radius` and total `height` centred at `center` in the object's space.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             const Vector3& center = Vector3(0.0f))
        : RoundCollider(radius, center), _height(height) {}

    /// Total height; not used by collisions.
    float height() const { return _height; }
    void SetHeight(float height) { _height = height; }

private:
    float _height;
};

}  // namespace hideout
