#pragma once

#include <cstdint>

namespace hideout {

/// How a popup comes in when it is enabled and goes out when it is closed.
enum class PopUpAnimate : int32_t {
    NONE = 0,
    SLIDEDOWN = 1,
    SLIDERIGHT = 2,
    SLIDELEFT = 3,
    SCALEUP = 4,
    SCALEDOWN = 5,
    SCALEROTATE = 6,
    FADEIN = 7,
    AUTO_CLOSE = 8,
    FADE_SLIDE = 9,
};

}  // namespace hideout
