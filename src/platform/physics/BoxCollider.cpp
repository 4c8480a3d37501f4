#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace hideout {

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    Refresh();
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    Refresh();
}

PlanarShape BoxCollider::Outline(const Vector3& lossyScale) const {
    PlanarShape shape;
    shape.kind = PlanarShape::Kind::Box;
    // The centre keeps the scale's sign (a mirrored object mirrors it); the sides do not.
    shape.offset = Vector2(_center.x * lossyScale.x, _center.z * lossyScale.z);
    shape.halfExtents =
        0.5f * Vector2(std::abs(_size.x * lossyScale.x), std::abs(_size.z * lossyScale.z));
    return shape;
}

}  // namespace hideout
