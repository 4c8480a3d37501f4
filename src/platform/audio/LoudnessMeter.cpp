/*
 * Each frame runs through two filters in series, and the squared results pile up into a running
 * sum that is stored once per 100 ms step. The loudness readings are worked out from those stored
 * sums on demand, so asking for one changes nothing and can be done mid-stream. Peaks and the clip
 * count come from the unfiltered samples instead, and are kept up to date frame by frame.
 */
#include "platform/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hideout {

namespace {

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;
constexpr int kHopsPerBlock = 4;

// Zero energy has no logarithm, so it reads as the floor, and very quiet input is held to the same
// floor. A mean square of 1.0 reads -0.691.
double Lufs(double meanSquare) {
    return meanSquare > 0.0
               ? std::max(-0.691 + 10.0 * std::log10(meanSquare), LoudnessMeter::kSilence)
               : LoudnessMeter::kSilence;
}

double Dbfs(double amplitude) {
    return amplitude > 0.0 ? std::max(20.0 * std::log10(amplitude), LoudnessMeter::kSilence)
                           : LoudnessMeter::kSilence;
}

}  // namespace

double LoudnessMeter::Biquad::Run(int channel, double x) {
    // Transposed direct form II.
    const double y = b0 * x + z1[channel];
    // Uses z2 from the previous sample, so it has to run before z2 is overwritten.
    z1[channel] = b1 * x - a1 * y + z2[channel];
    z2[channel] = b2 * x - a2 * y;
    return y;
}

LoudnessMeter::LoudnessMeter(int frequency)
    : _frequency(std::max(frequency, 1)), _hopFrames(std::max(_frequency / 10, 1)) {
    // The K-weighting: a high shelf of about +4 dB above 1.5 kHz (the head's effect) and a
    // high-pass near 38 Hz, as the standard's analogue prototypes give them at any rate.
    const double fs = _frequency;
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        // The tangent places the corner at f0 whatever the stream's rate. The shelf has gain 1 at
        // DC and vh, about 1.585, at the top of the band.
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        _shelf.b0 = (vh + vb * k / q + k * k) / a0;
        _shelf.b1 = 2.0 * (k * k - vh) / a0;
        _shelf.b2 = (vh - vb * k / q + k * k) / a0;
        _shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        _shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        // These sum to zero, so a constant offset adds no loudness once the filter settles.
        _highPass.b0 = 1.0;
        _highPass.b1 = -2.0;
        _highPass.b2 = 1.0;
        _highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        _highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
    // The 4x interpolator: a Hann-windowed sinc cut at the original Nyquist, split into its
    // four phases, each scaled to pass DC at unit gain.
    constexpr int kLength = 4 * kTaps;
    for (int n = 0; n < kLength; ++n) {
        const double t = (n - (kLength - 1) / 2.0) / 4.0;
        const double sinc =
            t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
        // Using n + 1 over kLength + 1 keeps the end taps above zero.
        const double window =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (n + 1) / (kLength + 1));
        // Tap n serves phase n % 4: n = 5 becomes tap 1 of phase 1.
        _phases[n % 4][n / 4] = static_cast<float>(sinc * window);
    }
    for (auto& phase : _phases) {
        float sum = 0.0f;
        for (float tap : phase) sum += tap;
        for (float& tap : phase) tap /= sum;
    }
}

void LoudnessMeter::Add(std::span<const float> frames) {
    const size_t count = frames.size() / 2;
    for (size_t i = 0; i < count; ++i) AddFrame(frames[2 * i], frames[2 * i + 1]);
}

void LoudnessMeter::AddFrame(float left, float right) {
    const float in[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        // A NaN let through would stay in the filters' state and spoil every later reading.
        const double x = std::isfinite(in[c]) ? in[c] : 0.0;
        const double weighted = _highPass.Run(c, _shelf.Run(c, x));
        _hopEnergy += weighted * weighted;
        const double magnitude = std::abs(x);
        _peak = std::max(_peak, magnitude);
        if (magnitude >= 1.0) ++_clipped;
        // Slot p is repeated at p + kTaps, so the kTaps values from p + 1 on are the history in
        // order. OversamplePeak relies on this and must run before _historyAt moves.
        _history[c][_historyAt] = _history[c][_historyAt + kTaps] = static_cast<float>(x);
    }
    for (int c = 0; c < 2; ++c) OversamplePeak(c);
    _historyAt = (_historyAt + 1) % kTaps;
    ++_frames;
    // An unfinished step stays out of the loudness readings, though its frames already count in
    // seconds() and the peaks.
    if (++_hopFill == _hopFrames) {
        _hops.push_back(_hopEnergy);
        _hopEnergy = 0.0;
        _hopFill = 0;
    }
}

void LoudnessMeter::OversamplePeak(int channel) {
    // Oldest first, newest (just written at _historyAt) last.
    const float* h = _history[channel].data() + _historyAt + 1;
    for (const auto& phase : _phases) {
        float y = 0.0f;
        for (int k = 0; k < kTaps; ++k) y += phase[k] * h[kTaps - 1 - k];
        _truePeak = std::max(_truePeak, static_cast<double>(std::abs(y)));
    }
}

std::vector<double> LoudnessMeter::momentaryBlocks() const {
    std::vector<double> blocks;
    const double frames = static_cast<double>(kHopsPerBlock) * _hopFrames;
    // Neighbouring blocks share three steps: 10 steps give 7 blocks, fewer than 4 give none.
    for (size_t i = 0; i + kHopsPerBlock <= _hops.size(); ++i) {
        double energy = 0.0;
        for (int k = 0; k < kHopsPerBlock; ++k) energy += _hops[i + k];
        blocks.push_back(Lufs(energy / frames));
    }
    return blocks;
}

double LoudnessMeter::integrated() const {
    const std::vector<double> blocks = momentaryBlocks();
    auto gatedMean = [&blocks](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double lufs : blocks) {
            if (lufs <= gate) continue;
            // Averages energy, not decibels, so this undoes Lufs first.
            sum += std::pow(10.0, (lufs + 0.691) / 10.0);
            ++count;
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated <= 0.0) return kSilence;
    // Blocks at -20 and -40 average about -23, so the gate is about -33, the quiet block drops out
    // and the result is -20.
    const double gate = std::max(Lufs(ungated) + kRelativeGate, kAbsoluteGate);
    return Lufs(gatedMean(gate));
}

double LoudnessMeter::momentary() const {
    const std::vector<double> blocks = momentaryBlocks();
    return blocks.empty() ? kSilence : blocks.back();
}

double LoudnessMeter::maxMomentary() const {
    const std::vector<double> blocks = momentaryBlocks();
    return blocks.empty() ? kSilence : *std::max_element(blocks.begin(), blocks.end());
}

double LoudnessMeter::samplePeak() const {
    return Dbfs(_peak);
}

double LoudnessMeter::truePeak() const {
    // No interpolated point falls exactly on a sample, so the estimate alone could read below the
    // sample peak.
    return Dbfs(std::max(_peak, _truePeak));
}

double LoudnessMeter::seconds() const {
    return static_cast<double>(_frames) / _frequency;
}

}  // namespace hideout
