#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"

namespace hideout {

/// What a ray met first.
struct RaycastHit {
    /// The collider hit; nullptr when nothing was.
    Collider* collider = nullptr;
    /// Where the ray met it, at the height of the ray's origin.
    Vector3 point{0.0f};
    /// Distance along the ray from its origin, in the plane.
    float distance = 0.0f;
    /// The collider's outward surface normal at `point`, flat (y = 0).
    Vector3 normal{0.0f};
};

/// Queries on the current engine's physics world. Everything is planar: heights (y) are
/// ignored, and what the queries see is the colliders' outlines in the x-z plane, as they are
/// at the moment of the call (objects moved since the last physics step included). Colliders
/// that are disabled, on inactive objects or waiting for destruction are never found.
/// No query allocates once the caller's result buffer has grown.
class Physics {
public:
    /// The first collider (triggers included) whose layer is on `layerMask` that a ray from
    /// `origin` along `direction` meets within `maxDistance`. The direction's y is ignored
    /// and its x-z part normalised; one with no x-z part hits nothing. A collider that
    /// contains the origin is not hit (so a character's ray is not stopped by its own
    /// collider): the ray reports what it meets on its way out.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance, uint32_t layerMask = kAllLayers);

    /// Fills `results` with every collider (triggers included) on `layerMask` whose outline
    /// touches the box at `center` with half sides `halfExtents` (y ignored), turned by the
    /// yaw of `rotation`; returns how many. The test is on the true shapes, not their bounds.
    static int OverlapBox(const Vector3& center, const Vector3& halfExtents,
                          const Quaternion& rotation, std::vector<Collider*>& results,
                          uint32_t layerMask = kAllLayers);

    /// While one lives, the queries bring moved bodies up to date only once (at the first
    /// query) instead of at every query: for a fan of rays cast together. Batches nest.
    /// @warning Objects moved inside the batch are seen where they were at its first query.
    class QueryBatch {
    public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;
    };
};

}  // namespace hideout
