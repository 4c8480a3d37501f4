#pragma once

#include <span>

namespace hideout {

/// The master bus's peak limiter: whatever the voices add up to, no sample it writes goes
/// over kCeiling, so nothing reaches full scale. It has no look-ahead (the mix is not
/// delayed at all): its gain follows the mix's peak level at once on the way up, holds it for
/// kHoldSeconds (longer than half a cycle of the lowest bass, so the gain does not ripple
/// with the wave) and recovers over kReleaseSeconds, so a loud moment is turned down rather
/// than squared off. Below the ceiling the mix passes through untouched.
///
/// Stereo-linked: both channels take the same gain, so a peak on one side does not move the
/// image. No allocation, no lock: safe on the device thread.
class Limiter {
public:
    /// The loudest sample written, about -1 dBFS: the headroom a phone's converter and a
    /// later resampler need not to clip between samples.
    static constexpr float kCeiling = 0.891f;
    /// How long the gain stays down after a peak before it recovers. Seconds.
    static constexpr float kHoldSeconds = 0.012f;
    /// Time constant of the recovery. Seconds.
    static constexpr float kReleaseSeconds = 0.08f;

    /// A limiter for a stream at `frequency` frames per second.
    explicit Limiter(int frequency = 48000);

    /// Limits `buffer` (interleaved stereo, two floats per frame) in place; the stream goes on
    /// across calls. Non-finite samples are taken as silence.
    void Process(std::span<float> buffer);

    /// The lowest gain applied since the last call to this (1 when nothing was limited).
    float TakeLowestGain();

private:
    int _holdFrames;
    float _releaseCoefficient;
    // The peak level the gain answers to; never below the frame being limited.
    float _envelope = 0.0f;
    int _holdLeft = 0;
    float _lowest = 1.0f;
};

}  // namespace hideout
