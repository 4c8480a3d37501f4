#pragma once

#include <cstdint>
#include <span>

namespace hideout::detail {

/// One sound as the device thread plays it: where it reads its clip, how fast, and how loud.
struct MixVoice {
    /// The clip's interleaved samples; not owned.
    const int16_t* samples = nullptr;
    /// Sample frames in the clip.
    int64_t frames = 0;
    /// 1 or 2.
    int channels = 1;
    /// Wraps to the start at the end instead of ending.
    bool loop = false;
    /// Read position in clip frames; fractional between samples. Advanced by the mix.
    double position = 0.0;
    /// Clip frames consumed per output frame: pitch times clip rate over output rate.
    double step = 1.0;
    /// Gain at the start and at the end of the buffer; the mix ramps between them, so a change
    /// of volume never steps the waveform (a step is heard as a click).
    float gainFrom = 0.0f;
    float gainTo = 0.0f;
    /// Set by the mix once a voice that does not loop has run past its last frame.
    bool ended = false;
};

/// Writes the sum of `voices` into `out` (interleaved stereo: two floats per frame), unbounded:
/// the master bus's Limiter keeps it under full scale. Mono voices feed both channels alike. Reads
/// between samples are interpolated linearly. Every voice's `position` moves on by `step` per
/// frame, silent ones too, so a voice faded to nothing stays in time; voices that end are flagged
/// and add nothing more.
/// @warning Runs on the device thread: it must never allocate, lock or log.
void MixVoices(std::span<MixVoice> voices, std::span<float> out);

}  // namespace hideout::detail
