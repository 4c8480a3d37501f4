#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace hideout {

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    Refresh();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

PlanarShape CapsuleCollider::Outline(const Vector3& lossyScale) const {
    // Upright, so from above it is the circle of its radius.
    PlanarShape shape;
    shape.kind = PlanarShape::Kind::Circle;
    shape.offset = Vector2(_center.x * lossyScale.x, _center.z * lossyScale.z);
    shape.radius = std::abs(_radius) * std::max(std::abs(lossyScale.x), std::abs(lossyScale.z));
    return shape;
}

}  // namespace hideout
