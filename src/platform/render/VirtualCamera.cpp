#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace hideout {

void VirtualCamera::SetPriority(int priority) {
    _priority = priority;
    if (RenderRegistry* registry = RenderRegistry::Find()) _stamp = registry->NextStamp();
}

Vector4 VirtualCamera::GroundFootprint(const CameraPose& pose, float aspect, float groundY) {
    const float tanHalf = std::tan(pose.fieldOfView * 0.5f * Math::Deg2Rad);
    Vector4 bounds(kFarAway, kFarAway, -kFarAway, -kFarAway);
    // Across, the middle row of the screen (where a looked-at target sits) counts: the far
    // edge of a view from above is wider than the near one, and bounding by it would let a
    // target near the camera slip out at the side.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 0.0f, 1.0f}) {
            const Vector3 dir = pose.rotation * Vector3(sx * tanHalf * aspect, sy * tanHalf, 1.0f);
            Vector3 at;
            if (dir.y < -1e-4f) {
                at = pose.position + dir * ((groundY - pose.position.y) / dir.y);
            } else {
                const Vector3 flat = glm::length(Vector3(dir.x, 0.0f, dir.z)) > 1e-6f
                                         ? glm::normalize(Vector3(dir.x, 0.0f, dir.z))
                                         : Vector3(0.0f, 0.0f, 1.0f);
                at = pose.position + flat * kFarAway;
            }
            if (sy == 0.0f) {
                bounds.x = std::min(bounds.x, at.x);
                bounds.z = std::max(bounds.z, at.x);
            } else {
                bounds.y = std::min(bounds.y, at.z);
                bounds.w = std::max(bounds.w, at.z);
            }
        }
    }
    return bounds;
}

namespace {

// Share of the view kept between a confined shot's target and the view's edges.
constexpr float kTargetSideRoom = 0.25f;
constexpr float kTargetRoomBelow = 0.15f;
constexpr float kTargetRoomAbove = 0.5f;

// The shift along one axis that brings [lo, hi] inside [min, max], or centres it there when
// it is the larger.
float FitInside(float lo, float hi, float min, float max) {
    if (hi - lo >= max - min) return (min + max) * 0.5f - (lo + hi) * 0.5f;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
}

}  // namespace

CameraPose VirtualCamera::Pose() const {
    CameraPose pose;
    const Transform& own = transform();
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) /
                                                    static_cast<float>(Screen::height())
                                              : 1.0f;
    const float groundY = RenderSettings::Get().groundHeight;
    Vector3 offset = followOffset;
    pose.fieldOfView = fieldOfView;
    if (follow && groundDepth > 0.0f && glm::length(offset) > 1e-4f) {
        // Seen from along the offset, the ground in view grows in proportion to the distance
        // from a target on the ground: measure it at unit length and scale.
        CameraPose unit;
        unit.fieldOfView = fieldOfView;
        unit.position = glm::normalize(offset);
        unit.rotation = Math::LookRotation(-unit.position);
        const Vector4 seen = GroundFootprint(unit, aspect, 0.0f);
        const float depth = seen.w - seen.y;
        if (depth > 1e-4f && depth < kFarAway) offset = unit.position * (groundDepth / depth);
    }
    pose.position = follow ? follow->position() + offset : own.position();
    pose.rotation = own.rotation();
    if (lookAt) {
        const Vector3 toTarget = lookAt->position() - pose.position;
        if (glm::length(toTarget) > 1e-5f) pose.rotation = Math::LookRotation(toTarget);
    }
    if (confineToGround) {
        const Vector4 seen = GroundFootprint(pose, aspect, groundY);
        Vector2 shift(FitInside(seen.x, seen.z, groundMin.x, groundMax.x),
                      FitInside(seen.y, seen.w, groundMin.y, groundMax.y));
        // The target stays well inside the view whatever the arena: a sliver of sky beats a
        // player cut at the screen's edge. A standing figure rises up the screen from its
        // feet, so more room is kept above it than below.
        const Transform* target = follow ? follow.Get() : lookAt.Get();
        if (target) {
            const Vector2 at(target->position().x, target->position().z);
            const Vector2 size(seen.z - seen.x, seen.w - seen.y);
            const Vector2 low(size.x * kTargetSideRoom, size.y * kTargetRoomBelow);
            const Vector2 high(size.x * kTargetSideRoom, size.y * kTargetRoomAbove);
            shift.x = std::clamp(shift.x, at.x - seen.z + high.x, at.x - seen.x - low.x);
            shift.y = std::clamp(shift.y, at.y - seen.w + high.y, at.y - seen.y - low.y);
        }
        pose.position.x += shift.x;
        pose.position.z += shift.y;
    }
    return pose;
}

CameraPose VirtualCamera::UpdatePose() {
    const CameraPose pose = Pose();
    if (follow || lookAt) {
        transform().SetPosition(pose.position);
        transform().SetRotation(pose.rotation);
    }
    return pose;
}

VirtualCamera* VirtualCamera::Best() {
    RenderRegistry* registry = RenderRegistry::Find();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : registry->virtualCameras) {
        if (!best || v->_priority > best->_priority ||
            (v->_priority == best->_priority && v->_stamp > best->_stamp)) {
            best = v;
        }
    }
    return best;
}

void VirtualCamera::OnEnable() {
    Component::OnEnable();
    RenderRegistry& registry = RenderRegistry::Get();
    _stamp = registry.NextStamp();
    RenderRegistry::Add(registry.virtualCameras, this);
}

void VirtualCamera::OnDisable() {
    Component::OnDisable();
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->virtualCameras, this);
    }
}

}  // namespace hideout
