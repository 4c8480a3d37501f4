#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Points the player to the object that carries it while it is enabled: a box around the
/// object when it is on screen, an arrow on the screen's edge towards it when it is not, and
/// its distance from the main camera's target as text.
class OffScreenIndicator final : public Component {
public:
    Vector4 color{1.0f, 0.0f, 0.0f, 1.0f};
    bool boxIndicator = true;
    bool arrowIndicator = true;
    bool distanceText = true;
};

}  // namespace hideout
