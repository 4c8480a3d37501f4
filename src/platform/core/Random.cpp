#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace hideout {

void Random::InitState(uint32_t seed) {
    Engine::Current().random().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::mt19937& gen = Engine::Current().random();
    // Our own mapping instead of a standard distribution: the draws must not change with
    // the standard library. Rejection keeps every value equally likely.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = gen();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::value() {
    // Divided by the largest draw, so that both 0 and 1 can come out.
    return UnitFromBits(static_cast<uint32_t>(Engine::Current().random()()));
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * value();
    // Rounding must not step outside the closed range.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace hideout
