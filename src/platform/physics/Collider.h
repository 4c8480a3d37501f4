#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;

namespace hideout {

class PhysicsWorld;

/// A collider's outline in the collision plane (world x and z), in its body's frame (the
/// object's position, turned by its yaw), already scaled.
struct PlanarShape {
    enum class Kind { Box, Circle };
    /// Which of the fields below describe it.
    Kind kind = Kind::Circle;
    /// Centre of the outline in the body's frame (x, z).
    Vector2 offset{0.0f};
    /// Half the box's sides along the body's x and z (boxes only).
    Vector2 halfExtents{0.0f};
    /// Radius (circles only).
    float radius = 0.0f;
};

/// Base of every collider. The world is 3D, but collisions are planar: only x and z count,
/// height stays on the transform. A collider has a body in the physics world exactly while it
/// is enabled and its object active; a disabled one, one on an inactive object and one on an
/// object waiting for destruction are never hit, never block and never touch a trigger.
///
/// An object marked static gets a static body, placed once when the body is made; every other
/// collider follows its transform (synced before each physics step and before each query).
/// @warning Move a static object only while building, or call Refresh() after moving it.
/// @warning Two static colliders never report touching each other: a trigger pair needs at
/// least one collider on a non-static object.
///
/// A pair of colliders with at least one trigger in it sends OnTriggerEnter when they begin
/// to touch and OnTriggerExit when they stop, after the physics step, to the components of
/// both objects that are enabled and active then (a disabled component hears nothing). A
/// collider that is disabled, deactivated or destroyed while touching sends its exits at once.
class Collider : public Component {
public:
    /// Drops the body if it still has one (only ever when freed without being disabled).
    ~Collider() override;

    /// A trigger only reports who touches it (OnTriggerEnter/Exit) and never blocks a mover;
    /// rays and overlap queries see triggers as well as solid colliders.
    bool isTrigger() const { return _isTrigger; }
    /// Switchable at run time. Solid to trigger while overlapping: the enters come at the next
    /// physics step. Trigger to solid: the pairs that thereby stop being trigger pairs (the other
    /// collider is solid too) exit at once.
    void SetTrigger(bool trigger);

    /// The object the collider is attached to.
    GameObject& attachedObject() const { return gameObject(); }

    /// Re-reads the shape and the object's pose into the physics world. The shape setters of
    /// the colliders call it; pairs that stop touching because of it exit at the next step.
    void Refresh();

    /// The outline in the plane for an object of world scale `lossyScale`.
    virtual PlanarShape Outline(const Vector3& lossyScale) const = 0;

    /// Makes the collider's body, placed at the object's pose.
    void OnEnable() override;
    /// Ends the collider's trigger pairs (their exits go out at once) and removes its body.
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    b2Fixture* _fixture = nullptr;
    int _movingSlot = -1;  // index in the world's list of bodies synced from transforms
    // The pose last given to the body; a sync skips bodies whose pose has not changed.
    Vector3 _syncedPosition{0.0f};
    Quaternion _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _syncedScale{1.0f};
    bool _isTrigger = false;
};

}  // namespace hideout
