#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hideout {

class Transform;

/// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
};

/// A camera shot the CameraBrain on the main camera may show: the enabled one with the
/// highest priority wins, and of equal priorities the one enabled or given its priority
/// last. It moves no camera by itself; it only says where the shot is.
///
/// With `follow` set, the shot stands at the target's position plus `followOffset` (in world
/// axes); without, at its own transform. With `lookAt` set, it turns to face that target;
/// without, it keeps its own transform's rotation. A shot that follows or looks at something
/// also moves its own transform there when the brain shows it.
class VirtualCamera final : public Component {
public:
    /// What it follows. Default none.
    Ref<Transform> follow;
    /// What it looks at. Default none.
    Ref<Transform> lookAt;
    /// Added to the look-at target's position, in world axes: a shot that frames its target
    /// off the screen's middle (above a panel, say) aims at a point beside it. Default zero.
    Vector3 lookAtOffset{0.0f};
    /// From the follow target to the shot, in world axes: above and behind, looking down
    /// over a phone-shaped arena. World units. Default (0, 10, -6).
    Vector3 followOffset{0.0f, 10.0f, -6.0f};
    /// Vertical view angle, in degrees. Default 60.
    float fieldOfView = 60.0f;
    /// When > 0 (and following): the shot stands along `followOffset`'s direction at the
    /// distance where its view of the ground (RenderSettings::groundHeight) is this deep along
    /// the world z axis, at the screen's shape: one setting frames any arena and any window.
    /// World units. Default 0 (the offset as it is).
    float groundDepth = 0.0f;
    /// When > 0 (and following): the shot stands at least as far back along `followOffset`'s
    /// direction as shows this much ground across the screen's middle row, where a looked-at
    /// target stands, at the screen's shape; a portrait screen asks for more distance than a
    /// landscape one. No further back than shows `widthDepthLimit` of ground in depth, when
    /// that is set. World units. Default 0.
    float groundWidth = 0.0f;
    float widthDepthLimit = 0.0f;
    /// Seconds ahead of a moving follow target that the shot aims: it looks where the target
    /// is going, as far as `lookAheadMax` world units, easing over `lookAheadEase` seconds.
    /// Default 0 (it aims at the target).
    float lookAhead = 0.0f;
    float lookAheadMax = 2.0f;
    float lookAheadEase = 0.6f;
    /// When set, the shot slides (without turning) so that the ground it shows stays inside
    /// the x-z rectangle `groundMin`..`groundMax` on each axis where it fits, and is centred
    /// on it where it does not: the view never runs off the arena into empty sky. It never
    /// slides so far that its target comes near the edge of the view.
    bool confineToGround = false;
    Vector2 groundMin{0.0f};
    Vector2 groundMax{0.0f};

    /// A second subject kept in view with the follow target while the two stand within
    /// `companionRange` of each other on the ground: the shot aims between them and stands
    /// back as far as it takes to show both (up to `maxGroundDepth` of ground), easing in over
    /// the last quarter of the range. Default none.
    Ref<Transform> companion;
    /// World units; 0 never frames the companion. Default 0.
    float companionRange = 0.0f;
    /// Most ground depth a shot widened for its companion shows; 0: no limit. World units.
    float maxGroundDepth = 0.0f;
    /// How long the companion framing takes to come and go, so a companion that jumps (a
    /// portal) does not jerk the view. Seconds. Default 0.5.
    float companionEase = 0.5f;

    /// The highest the top of the target (`targetHeight` above its feet) may appear, as a
    /// share of the screen's height from its bottom: a band at the top of the screen left to
    /// the HUD. It outranks keeping the view on the ground. Default 1 (no band).
    float targetScreenTop = 1.0f;
    /// World units. Default 2.
    float targetHeight = 2.0f;

    /// The part of the ground plane at `groundY` that a camera at `pose` sees on a screen of
    /// `aspect` (width / height), as x-z bounds: x from the screen's middle row, z from its
    /// bottom to its top edge; min in x, y, max in z, w. A view above the horizon reaches
    /// kFarAway.
    static Vector4 GroundFootprint(const CameraPose& pose, float aspect, float groundY);
    /// How far a corner above the horizon counts as reaching.
    static constexpr float kFarAway = 1.0e4f;

    /// Default 10.
    int priority() const { return _priority; }
    /// Sets the priority; also makes this the newest of its priority, even if unchanged.
    void SetPriority(int priority);

    /// The shot as it is now (follow and lookAt targets read at this moment).
    CameraPose Pose() const;
    /// Pose(), after moving its own transform there when it follows or looks at something;
    /// `deltaTime` moves the companion framing towards where it is going.
    CameraPose UpdatePose(float deltaTime = 0.0f);

    /// How much of the companion framing applies now, 0 (none) to 1 (both in view).
    float companionShare() const { return companion ? _companionShare : 0.0f; }
    /// Where the shot aims past its follow target now, on the ground, for `lookAhead`.
    Vector3 lead() const { return _lead; }

    /// Grows each time it is enabled or given a priority; the larger is the newer.
    uint64_t stamp() const { return _stamp; }

    /// The live shot with the highest priority, the newest of equals, or nullptr.
    static VirtualCamera* Best();

    void OnEnable() override;
    void OnDisable() override;

private:
    /// How much of the companion framing applies, 0..1, given the distance now.
    float CompanionWanted() const;

    int _priority = 10;
    uint64_t _stamp = 0;
    /// How much of the companion framing applies now, eased towards CompanionWanted().
    float _companionShare = 0.0f;
    /// The look-ahead: the follow target's last position and the eased lead.
    Vector3 _lastFollow{0.0f};
    bool _hasLastFollow = false;
    Vector3 _lead{0.0f};
};

}  // namespace hideout
