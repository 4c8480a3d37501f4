#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hideout::test {

/// A mono clip holding `value` for `seconds`.
inline std::shared_ptr<const AudioClip> ConstantClip(double seconds, float value = 0.5f) {
    const auto frames = static_cast<size_t>(seconds * AudioClip::kFrequency);
    return AudioClip::Create("Constant", std::vector<float>(frames, value));
}

/// The value sample `frame` of an IndexClip holds: one 16-bit step a frame, wrapping before
/// the top of the range.
inline float IndexValue(int64_t frame) {
    return static_cast<float>(frame % 32767) * AudioClip::kSampleScale;
}

/// A mono clip whose sample i is IndexValue(i), so a rendered value tells which frame was read.
inline std::shared_ptr<const AudioClip> IndexClip(double seconds) {
    const auto frames = static_cast<size_t>(seconds * AudioClip::kFrequency);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = IndexValue(static_cast<int64_t>(i));
    return AudioClip::Create("Index", std::move(samples));
}

}  // namespace hideout::test
