#pragma once

#include "platform/physics/Collider.h"

namespace hideout {

/// The shared part of spheres and capsules: seen from above both are the circle of their
/// radius. The radius scales with max(|scale.x|, |scale.z|).
class RoundCollider : public Collider {
public:
    /// Centre in the object's local space.
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Radius before scaling.
    float radius() const { return _radius; }
    void SetRadius(float radius);

    /// The circle of the scaled radius at the scaled `center`.
    PlanarShape Outline(const Vector3& lossyScale) const override;

protected:
    RoundCollider(float radius, const Vector3& center) : _radius(radius), _center(center) {}

private:
    float _radius;
    Vector3 _center;
};

}  // namespace hideout
