#include "platform/audio/LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace hideout::test {
namespace {

constexpr int kMeterRate = 48000;

// `seconds` of a sine of `hz` at `dbfs` peak, in both channels, starting at `phase` radians.
std::vector<float> Sine(double hz, double dbfs, double seconds, double phase = 0.0) {
    const double amplitude = std::pow(10.0, dbfs / 20.0);
    const auto frames = static_cast<size_t>(seconds * kMeterRate);
    std::vector<float> out(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        const double x =
            amplitude *
            std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kMeterRate + phase);
        out[2 * i] = out[2 * i + 1] = static_cast<float>(x);
    }
    return out;
}

// The standard's own calibration: a 997 Hz stereo sine reads its peak level in LUFS.
TEST(LoudnessMeter, ReadsASineAtItsLevelAndGatesOutTheQuietParts) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> parts;
        double integrated;
    };
    const std::vector<Case> cases = {
        {"-20 dBFS", {Sine(997, -20, 5)}, -20.0},
        {"-23 dBFS", {Sine(997, -23, 5)}, -23.0},
        // 16 LU quieter at either end: under the relative gate, so they do not count.
        {"quiet ends gated", {Sine(997, -36, 5), Sine(997, -23, 20), Sine(997, -36, 5)}, -23.0},
        // Silence is under the absolute gate.
        {"silence gated", {Sine(997, -20, 5), std::vector<float>(2 * 10 * kMeterRate)}, -20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoudnessMeter meter(kMeterRate);
        for (const std::vector<float>& part : c.parts) meter.Add(part);
        EXPECT_NEAR(meter.integrated(), c.integrated, 0.2);
    }
    LoudnessMeter meter(kMeterRate);
    meter.Add(Sine(997, -20, 2));
    EXPECT_NEAR(meter.momentary(), -20.0, 0.2);
    EXPECT_NEAR(meter.maxMomentary(), -20.0, 0.2);
    EXPECT_EQ(meter.momentaryBlocks().size(), 17u) << "400 ms blocks every 100 ms over 2 s";
    EXPECT_EQ(LoudnessMeter(kMeterRate).integrated(), LoudnessMeter::kSilence);
}

TEST(LoudnessMeter, FindsThePeakBetweenSamplesAndCountsClippedOnes) {
    // A quarter-rate sine sampled 45 degrees off its crests: every sample is 3 dB under the
    // wave's true peak.
    LoudnessMeter meter(kMeterRate);
    meter.Add(Sine(kMeterRate / 4.0, -1.0, 1.0, std::numbers::pi / 4));
    EXPECT_NEAR(meter.truePeak(), -1.0, 0.5);
    EXPECT_LT(meter.samplePeak(), -3.0);
    EXPECT_EQ(meter.clippedSamples(), 0);

    LoudnessMeter clipped(kMeterRate);
    clipped.Add(std::vector<float>{0.5f, 1.0f, -1.2f, 0.99f, 0.0f, -1.0f});
    EXPECT_EQ(clipped.clippedSamples(), 3);
    EXPECT_NEAR(clipped.samplePeak(), 20.0 * std::log10(1.2), 1e-4);
}

}  // namespace
}  // namespace hideout::test
