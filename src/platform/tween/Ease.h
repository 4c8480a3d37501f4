#pragma once

namespace hideout {

/// Curves that shape a tween's progress. In* start slow, Out* end slow, InOut* do both;
/// Back overshoots, Elastic springs past the end and settles, Bounce lands in hops.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Number of eases, for tables that go over all of them.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Progress in [0, 1] (clamped) shaped by `ease`. Exactly 0 at 0 and exactly 1 at 1 for
/// every ease; Back and Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace hideout
