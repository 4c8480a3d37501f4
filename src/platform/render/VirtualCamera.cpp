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
// Share of the view kept between a framed companion and the view's edges: more above, where
// a standing figure rises and the HUD sits.
constexpr float kCompanionSideRoom = 0.2f;
constexpr float kCompanionRoomBelow = 0.2f;
constexpr float kCompanionRoomAbove = 0.4f;

// The shift along one axis that brings [lo, hi] inside [min, max]. When it is the larger, it
// is centred there, or with `excess` +1 (-1) put flush with min (max) so all it shows past
// the arena lies beyond max (min).
float FitInside(float lo, float hi, float min, float max, int excess = 0) {
    if (hi - lo >= max - min) {
        if (excess > 0) return min - lo;
        if (excess < 0) return max - hi;
        return (min + max) * 0.5f - (lo + hi) * 0.5f;
    }
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
}

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// The shifts (x, z) that keep the ground point `at` inside the footprint `seen` with room
// `low` towards its min edges and `high` towards its max edges: x..y along x, z..w along z.
Vector4 RoomFor(const Vector2& at, const Vector4& seen, const Vector2& low, const Vector2& high) {
    return Vector4(at.x - seen.z + high.x, at.x - seen.x - low.x, at.y - seen.w + high.y,
                   at.y - seen.y - low.y);
}

}  // namespace

float VirtualCamera::CompanionWanted() const {
    if (!follow || !companion || companionRange <= 0.0f) return 0.0f;
    const float apart = glm::length(Flat(companion->position() - follow->position()));
    const float t = Math::Clamp01((companionRange - apart) / (companionRange * 0.25f));
    return t * t * (3.0f - 2.0f * t);
}

CameraPose VirtualCamera::Pose() const {
    CameraPose pose;
    const Transform& own = transform();
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) /
                                                    static_cast<float>(Screen::height())
                                              : 1.0f;
    const float groundY = RenderSettings::Get().groundHeight;
    // From the target to the point between it and its companion the shot aims at.
    const Vector3 toCompanion =
        follow && companion
            ? Flat(companion->position() - follow->position()) * 0.5f * companionShare()
            : Vector3(0.0f);
    // Ahead of where the target is going; a companion framed takes over from it.
    const Vector3 toAim =
        toCompanion + (follow ? _lead * (1.0f - companionShare()) : Vector3(0.0f));
    Vector3 offset = followOffset;
    pose.fieldOfView = fieldOfView;
    if (follow && (groundDepth > 0.0f || groundWidth > 0.0f) && glm::length(offset) > 1e-4f) {
        // Seen from along the offset, the ground in view grows in proportion to the distance
        // from a target on the ground: measure it at unit length and scale.
        CameraPose unit;
        unit.fieldOfView = fieldOfView;
        unit.position = glm::normalize(offset);
        unit.rotation = Math::LookRotation(-unit.position);
        const Vector4 seen = GroundFootprint(unit, aspect, 0.0f);
        const float depth = seen.w - seen.y;
        const float across = seen.z - seen.x;
        if (depth > 1e-4f && depth < kFarAway) {
            float wanted = groundDepth;
            if (groundWidth > 0.0f && across > 1e-4f) {
                float forWidth = groundWidth * depth / across;
                if (widthDepthLimit > 0.0f) forWidth = std::min(forWidth, widthDepthLimit);
                wanted = std::max(wanted, forWidth);
            }
            const float base = wanted;
            if (glm::length(toCompanion) > 1e-4f) {
                // The target and its companion stand either side of the aim: far enough back
                // that both are in view with room to spare, as far as the limit allows.
                // Across, the view narrows towards the bottom, where a companion between the
                // target and the camera stands: measured half way down.
                const float tanHalf = std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
                const Vector3 low =
                    unit.rotation * Vector3(tanHalf * aspect, -0.5f * tanHalf, 1.0f);
                const float lowHalf =
                    low.y < -1e-4f ? std::abs((unit.position + low * (-unit.position.y / low.y)).x)
                                   : std::min(-seen.x, seen.z);
                const float room =
                    std::min({-seen.x, seen.z, lowHalf}) - kCompanionSideRoom * (seen.z - seen.x);
                const float along = std::min(seen.w - kCompanionRoomAbove * depth,
                                             -seen.y - kCompanionRoomBelow * depth);
                float scale = 0.0f;
                if (room > 1e-4f) scale = std::max(scale, std::abs(toCompanion.x) / room);
                if (along > 1e-4f) scale = std::max(scale, std::abs(toCompanion.z) / along);
                wanted = std::max(wanted, scale * depth);
                if (maxGroundDepth > 0.0f)
                    wanted = std::min(wanted, std::max(maxGroundDepth, base));
            }
            offset = unit.position * (wanted / depth);
        }
    }
    pose.position = follow ? follow->position() + toAim + offset : own.position();
    pose.rotation = own.rotation();
    if (lookAt) {
        const Vector3 toTarget = lookAt->position() + lookAtOffset + toAim - pose.position;
        if (glm::length(toTarget) > 1e-5f) pose.rotation = Math::LookRotation(toTarget);
    }
    const Transform* target = follow ? follow.Get() : lookAt.Get();
    Vector2 shift(0.0f);
    if (confineToGround) {
        const Vector4 seen = GroundFootprint(pose, aspect, groundY);
        // A view deeper than the arena shows the excess far off, at the top of the screen,
        // where the same ground takes the fewest rows and the HUD sits anyway.
        const float ahead = (pose.rotation * Vector3(0.0f, 0.0f, 1.0f)).z;
        shift = Vector2(FitInside(seen.x, seen.z, groundMin.x, groundMax.x),
                        FitInside(seen.y, seen.w, groundMin.y, groundMax.y,
                                  ahead > 1e-3f    ? 1
                                  : ahead < -1e-3f ? -1
                                                   : 0));
        // The target stays well inside the view whatever the arena: a sliver of sky beats a
        // player cut at the screen's edge. A standing figure rises up the screen from its
        // feet, so more room is kept above it than below. A framed companion is kept in too
        // where both fit.
        if (target) {
            const Vector2 at(target->position().x, target->position().z);
            const Vector2 size(seen.z - seen.x, seen.w - seen.y);
            // With a companion framed the two share the view, each with the companion's room.
            const float share = companionShare();
            const Vector2 low =
                size * glm::mix(Vector2(kTargetSideRoom, kTargetRoomBelow),
                                Vector2(kCompanionSideRoom, kCompanionRoomBelow), share);
            const Vector2 high =
                size * glm::mix(Vector2(kTargetSideRoom, kTargetRoomAbove),
                                Vector2(kCompanionSideRoom, kCompanionRoomAbove), share);
            Vector4 room = RoomFor(at, seen, low, high);
            if (share > 0.0f) {
                const Vector2 other = at + Vector2(toCompanion.x, toCompanion.z) * 2.0f;
                const Vector4 both = RoomFor(other, seen, low, high);
                // Where the two do not fit with their room, they are still kept in view at
                // the screen's very edges rather than the companion let go.
                const Vector4 tight = RoomFor(at, seen, Vector2(0.0f), Vector2(0.0f));
                const Vector4 tightBoth = RoomFor(other, seen, Vector2(0.0f), Vector2(0.0f));
                if (std::max(room.x, both.x) <= std::min(room.y, both.y)) {
                    room.x = std::max(room.x, both.x);
                    room.y = std::min(room.y, both.y);
                } else if (std::max(tight.x, tightBoth.x) <= std::min(tight.y, tightBoth.y)) {
                    room.x = std::max(tight.x, tightBoth.x);
                    room.y = std::min(tight.y, tightBoth.y);
                }
                if (std::max(room.z, both.z) <= std::min(room.w, both.w)) {
                    room.z = std::max(room.z, both.z);
                    room.w = std::min(room.w, both.w);
                } else if (std::max(tight.z, tightBoth.z) <= std::min(tight.w, tightBoth.w)) {
                    room.z = std::max(tight.z, tightBoth.z);
                    room.w = std::min(tight.w, tightBoth.w);
                }
            }
            shift.x = std::clamp(shift.x, room.x, room.y);
            shift.y = std::clamp(shift.y, room.z, room.w);
        }
    }
    if (target && targetScreenTop < 1.0f) {
        // The ray through the highest row the target's top may reach: the shot stands far
        // enough forward that the top meets it no higher.
        const float tanHalf = std::tan(pose.fieldOfView * 0.5f * Math::Deg2Rad);
        const Vector3 dir =
            pose.rotation * Vector3(0.0f, tanHalf * (2.0f * targetScreenTop - 1.0f), 1.0f);
        const float top = target->position().y + targetHeight;
        const Vector3 ahead = Flat(pose.rotation * Vector3(0.0f, 0.0f, 1.0f));
        if (dir.y < -1e-4f && pose.position.y > top && glm::length(ahead) > 1e-4f) {
            const Vector3 row = pose.position + dir * ((top - pose.position.y) / dir.y);
            const Vector2 forward(glm::normalize(ahead).x, glm::normalize(ahead).z);
            const float shortBy = glm::dot(
                Vector2(target->position().x - row.x, target->position().z - row.z) - shift,
                forward);
            if (shortBy > 0.0f) shift += forward * shortBy;
        }
    }
    pose.position.x += shift.x;
    pose.position.z += shift.y;
    return pose;
}

CameraPose VirtualCamera::UpdatePose(float deltaTime) {
    const float wanted = CompanionWanted();
    const float step = companionEase > 0.0f ? deltaTime / companionEase : 1.0f;
    _companionShare += std::clamp(wanted - _companionShare, -step, step);
    if (follow && lookAhead > 0.0f && deltaTime > 0.0f) {
        const Vector3 at = follow->position();
        // A jump (a portal, a revive) is not a walk: it leads nowhere.
        const Vector3 moved = _hasLastFollow ? Flat(at - _lastFollow) : Vector3(0.0f);
        Vector3 goal = glm::length(moved) < 1.0f ? moved * (lookAhead / deltaTime) : Vector3(0.0f);
        if (glm::length(goal) > lookAheadMax) goal = glm::normalize(goal) * lookAheadMax;
        const float ease = lookAheadEase > 0.0f ? std::min(1.0f, deltaTime / lookAheadEase) : 1.0f;
        _lead += (goal - _lead) * ease;
        _lastFollow = at;
        _hasLastFollow = true;
    }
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
