#pragma once

#include <string>

#include "platform/core/Core.h"

namespace hideout {

/// Points the player to the object that carries it while it is enabled: a box around the
/// object when it is on screen, an arrow on the screen's edge towards it when it is not, and
/// its distance from the main camera's target as text. The target is what the camera's
/// CameraBrain shot follows; without one, the camera itself. Drawn in the window only.
class OffScreenIndicator final : public Component {
public:
    Vector4 color{1.0f, 0.0f, 0.0f, 1.0f};
    bool boxIndicator = true;
    bool arrowIndicator = true;
    bool distanceText = true;
    /// From the object's position to the point marked, in world axes. World units. Default
    /// (0, 0.9, 0): the middle of a standing character, whose position is at its feet.
    Vector3 aimOffset{0.0f, 0.9f, 0.0f};

    /// Where the mark for one object goes, in UI pixels (top-left origin, as the UI draws).
    struct Placement {
        /// In front of the camera and inside the screen: a box goes at `position`. Otherwise
        /// an arrow does.
        bool onScreen = false;
        /// The box's centre, or the arrow's centre on the inset edge.
        Vector2 position{0.0f};
        /// Which way the arrow points, in radians on the UI: (cos, sin) with y down, so 0 is
        /// right and pi/2 is down. 0 on screen.
        float angle = 0.0f;
    };

    /// Places the mark for a point seen at `screenPoint` (as Camera::WorldToScreenPoint gives
    /// it: bottom-left origin, z the distance in front) on a screen of `screenSize` pixels.
    /// An arrow sits where the line from the centre towards the point meets the edge inset by
    /// `margin` pixels; a point behind the camera gets the arrow on the side it really is on.
    static Placement Place(const Vector3& screenPoint, const Vector2& screenSize, float margin);
    /// A distance as shown: rounded to whole world units, "12m".
    static std::string DistanceText(float distance);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace hideout
