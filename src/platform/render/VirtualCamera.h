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
    /// From the follow target to the shot, in world axes: above and behind, looking down
    /// over a phone-shaped arena. World units. Default (0, 10, -6).
    Vector3 followOffset{0.0f, 10.0f, -6.0f};
    /// Vertical view angle, in degrees. Default 60.
    float fieldOfView = 60.0f;

    /// Default 10.
    int priority() const { return _priority; }
    /// Sets the priority; also makes this the newest of its priority, even if unchanged.
    void SetPriority(int priority);

    /// The shot as it is now (follow and lookAt targets read at this moment).
    CameraPose Pose() const;
    /// Pose(), after moving its own transform there when it follows or looks at something.
    CameraPose UpdatePose();

    /// Grows each time it is enabled or given a priority; the larger is the newer.
    uint64_t stamp() const { return _stamp; }

    /// The live shot with the highest priority, the newest of equals, or nullptr.
    static VirtualCamera* Best();

    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    uint64_t _stamp = 0;
};

}  // namespace hideout
