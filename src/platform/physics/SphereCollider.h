#pragma once

#include "platform/physics/Collider.h"

namespace hideout {

/// A sphere; in the plane, a circle. The radius scales with max(|scale.x|, |scale.z|).
class SphereCollider : public Collider {
public:
    /// A sphere of `radius` centred at `center` in the object's local space.
    explicit SphereCollider(float radius = 0.5f, const Vector3& center = Vector3(0.0f))
        : _radius(radius), _center(center) {}

    /// Centre in the object's local space.
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Radius before scaling.
    float radius() const { return _radius; }
    void SetRadius(float radius);

    /// The circle of the scaled radius at the scaled `center`.
    PlanarShape Outline(const Vector3& lossyScale) const override;

private:
    float _radius;
    Vector3 _center;
};

}  // namespace hideout
