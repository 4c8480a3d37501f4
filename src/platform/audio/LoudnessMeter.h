#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hideout {

/// Measures a stereo stream as the broadcast loudness standard does (ITU-R BS.1770): the
/// K-weighted mean square over 400 ms blocks, 100 ms apart, read in LUFS; integrated
/// loudness gated at -70 LUFS and 10 LU under the ungated mean. Also the sample peak, an
/// estimate of the true peak (4x oversampled) and the samples at or over full scale.
/// For tools and tests: it keeps every block, so it is not for the device thread.
class LoudnessMeter {
public:
    /// What a block of silence (or no block at all) reads. LUFS / dBFS.
    static constexpr double kSilence = -120.0;

    /// A meter for a stream at `frequency` frames per second.
    explicit LoudnessMeter(int frequency = 48000);

    /// Adds `frames` (interleaved stereo, two floats per frame).
    void Add(std::span<const float> frames);

    /// Gated loudness of everything added so far. LUFS.
    double integrated() const;
    /// Loudness of the last whole 400 ms block. LUFS.
    double momentary() const;
    /// The loudest 400 ms block so far. LUFS.
    double maxMomentary() const;
    /// Every 400 ms block so far, 100 ms apart, in order. LUFS.
    std::vector<double> momentaryBlocks() const;
    /// Largest |sample|. dBFS.
    double samplePeak() const;
    /// Largest |sample| between samples too, as a 4x oversampled reading finds it. dBFS.
    double truePeak() const;
    /// Samples (either channel) with |x| >= 1: where a device clips.
    int64_t clippedSamples() const { return _clipped; }
    /// Seconds added so far.
    double seconds() const;

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        std::array<double, 2> z1{}, z2{};
        double Run(int channel, double x);
    };
    // 12 taps per phase of the 4x interpolator, per channel.
    static constexpr int kTaps = 12;

    void AddFrame(float left, float right);
    void OversamplePeak(int channel);

    int _frequency;
    int _hopFrames;
    Biquad _shelf;
    Biquad _highPass;
    // K-weighted energy of each finished 100 ms step, summed over both channels.
    std::vector<double> _hops;
    double _hopEnergy = 0.0;
    int _hopFill = 0;
    int64_t _frames = 0;
    double _peak = 0.0;
    double _truePeak = 0.0;
    int64_t _clipped = 0;
    // Each channel's last kTaps samples, written twice over so a read never wraps.
    std::array<std::array<float, 2 * kTaps>, 2> _history{};
    int _historyAt = 0;
    std::array<std::array<float, kTaps>, 4> _phases{};
};

}  // namespace hideout
