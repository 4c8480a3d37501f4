#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hideout {

Limiter::Limiter(int frequency)
    : _holdFrames(static_cast<int>(kHoldSeconds * static_cast<float>(std::max(frequency, 1)))),
      _releaseCoefficient(
          1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(frequency, 1))))) {
}

void Limiter::Process(std::span<float> buffer) {
    const size_t frames = buffer.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        float& l = buffer[2 * i];
        float& r = buffer[2 * i + 1];
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        const float peak = std::max(std::abs(l), std::abs(r));
        // Up at once, so the envelope is never under this frame's peak: then gain times peak
        // is at most the ceiling, which is the whole guarantee.
        if (peak >= _envelope) {
            _envelope = peak;
            _holdLeft = _holdFrames;
        } else if (_holdLeft > 0) {
            --_holdLeft;
        } else {
            _envelope += (peak - _envelope) * _releaseCoefficient;
        }
        if (_envelope <= kCeiling) continue;
        const float gain = kCeiling / _envelope;
        _lowest = std::min(_lowest, gain);
        // The bound is exact in real numbers; the clamp only mops up rounding.
        l = std::clamp(l * gain, -kCeiling, kCeiling);
        r = std::clamp(r * gain, -kCeiling, kCeiling);
    }
}

float Limiter::TakeLowestGain() {
    return std::exchange(_lowest, 1.0f);
}

}  // namespace hideout
