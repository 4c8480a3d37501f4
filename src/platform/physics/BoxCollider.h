#pragma once

#include "platform/physics/Collider.h"

namespace hideout {

/// A box; in the plane, a rectangle that turns with the object's yaw and scales with its
/// lossy scale along x and z. Height (`size.y`, `center.y`) is kept but not used.
class BoxCollider : public Collider {
public:
    /// A box of `size` centred at `center`, both in the object's local space.
    explicit BoxCollider(const Vector3& size = Vector3(1.0f), const Vector3& center = Vector3(0.0f))
        : _size(size), _center(center) {}

    /// Centre in the object's local space.
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center);
    /// Full side lengths in the object's local space.
    const Vector3& size() const { return _size; }
    void SetSize(const Vector3& size);

    /// The rectangle of `size` x and z at `center`, both scaled by `lossyScale`.
    PlanarShape Outline(const Vector3& lossyScale) const override;

private:
    Vector3 _size;
    Vector3 _center;
};

}  // namespace hideout
