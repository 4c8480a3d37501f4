#pragma once

#include "platform/physics/Collider.h"

namespace hideout {

/// An upright capsule, the usual character shape; in the plane, a circle like a sphere's
/// (its height and any tilt are kept off the collisions). The radius scales with
/// max(|scale.x|, |scale.z|).
class CapsuleCollider : public Collider {
public:
    /// A capsule of `radius` and total `height` centred at `center` in the object's space.
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             const Vector3& center = Vector3(0.0f))
        : _radius(radius), _height(height), _center(center) {}

    /// Centre in the object's local space.
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Radius before scaling.
    float radius() const { return _radius; }
    void SetRadius(float radius);
    /// Total height; not used by collisions.
    float height() const { return _height; }
    void SetHeight(float height) { _height = height; }

    /// The circle of the scaled radius at the scaled `center`.
    PlanarShape Outline(const Vector3& lossyScale) const override;

private:
    float _radius;
    float _height;
    Vector3 _center;
};

}  // namespace hideout
