#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

class b2Fixture;

namespace hideout {

/// The player's mover: moves its object's transform at once, colliding in the plane as a
/// circle against solid colliders and sliding along them. It is not a collider itself: give
/// the object a SphereCollider or CapsuleCollider too if it should set off triggers or be
/// seen by rays (the mover never collides with its own object's colliders).
///
/// Walls switched to triggers stop blocking at once and block again once switched back. A
/// mover whose centre is inside a solid wall when a Move begins (the wall was switched back
/// to solid around it, or moved onto it) walks freely through that wall until its centre is
/// out, and is blocked by it again from then on, rather than being shoved out through
/// whichever side is nearest. One that only overlaps a wall's edge is pushed back out.
class CharacterController : public Component {
public:
    /// Radius of the mover's circle before scaling; it scales with max(|scale.x|, |scale.z|).
    float radius = 0.5f;
    /// Centre of the circle in the object's local space (only x and z count).
    Vector3 center{0.0f};
    /// Layers whose colliders block the mover.
    uint32_t collisionMask = kAllLayers;
    /// Clearance kept between the mover and the walls, so rounding never leaves it a hair
    /// inside one. @warning Keep it small next to the radius.
    float skinWidth = 0.01f;

    /// Moves the object by `motion` now: the x-z part is stopped by solid, enabled colliders
    /// on `collisionMask` (the part along a wall is kept, so the mover slides; in a corner it
    /// stops), the y part is applied as it is. The motion goes in pieces of at most half the
    /// radius, so no speed gets it through a wall.
    void Move(const Vector3& motion);

    /// Always true: the arenas are flat and have their floor everywhere.
    bool isGrounded() const { return true; }
    /// What the last Move did, per second of the frame's (or fixed step's) delta time.
    const Vector3& velocity() const { return _velocity; }

private:
    std::vector<b2Fixture*> _walls;  // walls near the last Move, reused between calls
    Vector3 _velocity{0.0f};
};

}  // namespace hideout
