/*
 * Stores an unscaled centre and radius and flattens them onto the XZ plane, ignoring height.
 */
#include "platform/physics/RoundCollider.h"

#include <algorithm>
#include <cmath>

namespace hideout {

void RoundCollider::SetCenter(const Vector3& center) {
    _center = center;
    Refresh();
}

void RoundCollider::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

PlanarShape RoundCollider::Outline(const Vector3& lossyScale) const {
    PlanarShape shape;
    shape.kind = PlanarShape::Kind::Circle;
    shape.offset = Vector2(_center.x * lossyScale.x, _center.z * lossyScale.z);
    // Absolute values keep a mirrored scale from making the radius negative: 0.5 at scale (-3, 1,
    // 2) gives 1.5.
    shape.radius = std::abs(_radius) * std::max(std::abs(lossyScale.x), std::abs(lossyScale.z));
    return shape;
}

}  // namespace hideout
