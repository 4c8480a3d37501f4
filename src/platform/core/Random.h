#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hideout {

/// The one shared generator of the game. Same seed and same calls give the same draws.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void InitState(uint32_t seed);
    /// Integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Real number in [min, max], both ends included.
    static float Range(float min, float max);
    /// Real number in [0, 1], both ends included.
    static float value();
    /// Point inside the unit circle (uniform over its area).
    static Vector2 insideUnitCircle();

    /// The mapping behind `value`: 0 gives exactly 0 and the largest draw exactly 1.
    static float UnitFromBits(uint32_t bits) {
        return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
    }
};

}  // namespace hideout
