/*
 * Turns a tween's linear progress into eased progress with closed-form curves. EaseValue settles
 * the two ends itself and passes only values strictly between 0 and 1 to Shape, which picks the
 * formula. The bounce eases all derive from OutBounce.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace hideout {

namespace {

// The usual overshoot of the Back curves: about a tenth past the end.
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each half-curve, so it needs a larger constant to keep an
// overshoot of about a tenth.
constexpr float kBackInOut = kBack * 1.525f;
// The sine's period in units of 10t: 3 units, or 0.3 of the whole tween.
constexpr float kElastic = 2.0f * Math::PI / 3.0f;
constexpr float kElasticInOut = 2.0f * Math::PI / 4.5f;

// Four parabolas that meet at height 1. As n equals d squared, the first reaches 1 at t = 1/d; the
// second spans 1/d to 2/d, dipping to 0.75 at 1.5/d. Changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Shape(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * Math::PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Math::PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Math::PI));
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63; at 0.5 it gives about
            // -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::InElastic:
            // The 10.75 shift puts the sine at -1 when t is 1, so the curve arrives at 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            if (t < 0.5f) {
                return -0.5f * std::exp2(20.0f * t - 10.0f) *
                       std::sin((20.0f * t - 11.125f) * kElasticInOut);
            }
            // Both halves give 0.5 at t = 0.5, where the sine is -1, so there is no jump.
            return 0.5f * std::exp2(10.0f - 20.0f * t) *
                       std::sin((20.0f * t - 11.125f) * kElasticInOut) +
                   1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        // Each half runs OutBounce over its full range at half height: t = 0.25 gives 0.5 * (1 -
        // 0.765625), about 0.117.
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace

// The negated test also sends NaN to 0.
float EaseValue(Ease ease, float t) {
    // The closed forms land a rounding error off (or, for Expo and Elastic, a thousandth off)
    // at the ends; a tween that ends must end on its value, so the ends are pinned here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Shape(ease, t);
}

}  // namespace hideout
