#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hideout::test {

/// A mono clip holding `value` for `seconds`.
inline std::shared_ptr<const AudioClip> ConstantClip(double seconds, float value = 0.5f) {
    const auto frames = static_cast<size_t>(seconds * AudioClip::kFrequency);
    return AudioClip::Create("Constant", std::vector<float>(frames, value));
}

/// A mono clip whose sample i is i * 1e-5, so a rendered value tells which frame was read.
inline std::shared_ptr<const AudioClip> IndexClip(double seconds) {
    const auto frames = static_cast<size_t>(seconds * AudioClip::kFrequency);
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) * 1e-5f;
    return AudioClip::Create("Index", std::move(samples));
}

}  // namespace hideout::test
