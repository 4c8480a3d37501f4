/*
 * Feeds stereo tones, a sudden step and non-finite samples to the limiter and checks the output's
 * peak, then checks that a quiet tone comes out unchanged. Buffers are interleaved left and right,
 * so sizes count two floats per frame. Each test keeps one limiter over several Process calls,
 * because its gain state has to carry from one to the next.
 */
#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace hideout::test {
namespace {

constexpr int kLimiterRate = 48000;

// The right channel is the left inverted at half size, so the left one sets the peak.
std::vector<float> HotTone(double hz, float amplitude, double seconds) {
    const auto frames = static_cast<size_t>(seconds * kLimiterRate);
    std::vector<float> out(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        const auto x =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz *
                                                    static_cast<double>(i) / kLimiterRate));
        out[2 * i] = x;
        out[2 * i + 1] = -0.5f * x;
    }
    return out;
}

// std::max keeps the old peak when x is NaN, so a NaN goes unnoticed here; callers must check for
// finite samples first.
float PeakOf(const std::vector<float>& buffer) {
    float peak = 0.0f;
    for (float x : buffer) peak = std::max(peak, std::abs(x));
    return peak;
}

TEST(Limiter, NoSampleOfAHotMixReachesTheCeiling) {
    struct Case {
        const char* name;
        std::vector<float> input;
    };
    std::vector<float> step(2 * 4800, 0.0f);
    std::fill(step.begin() + 2 * 2400, step.end(), 4.0f);  // silence, then far over at once
    std::vector<float> bad = HotTone(440, 2.0f, 0.05);
    // Samples 100 and 101 are the left and right of frame 50.
    bad[100] = std::numeric_limits<float>::infinity();
    bad[101] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"bass 12 dB over", HotTone(50, 4.0f, 1.0)},
        {"treble 6 dB over", HotTone(5000, 2.0f, 1.0)},
        {"a step from silence", step},
        {"samples that are not numbers", bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limiter limiter(kLimiterRate);
        std::vector<float> out = c.input;
        // In device-sized pieces, so the state carries across calls.
        for (size_t at = 0; at < out.size(); at += 1024) {
            limiter.Process(
                std::span<float>(out).subspan(at, std::min<size_t>(1024, out.size() - at)));
        }
        for (float x : out) ASSERT_TRUE(std::isfinite(x));
        EXPECT_LE(PeakOf(out), Limiter::kCeiling);
        // The mildest input peaks at 2.0, and only a gain under 0.5 brings that below 1.0.
        EXPECT_LT(limiter.TakeLowestGain(), 0.5f);
    }
}

TEST(Limiter, PassesAQuietMixUntouchedAndRecoversAfterAPeak) {
    Limiter limiter(kLimiterRate);
    const std::vector<float> quiet = HotTone(440, 0.5f, 0.5);
    std::vector<float> out = quiet;
    limiter.Process(out);
    // Exact equality rules out a delay as well as a gain change.
    EXPECT_EQ(out, quiet);
    EXPECT_EQ(limiter.TakeLowestGain(), 1.0f);

    std::vector<float> hot = HotTone(440, 3.0f, 0.2);
    limiter.Process(hot);
    // Hold and release have long passed after half a second: the quiet tone is itself again.
    std::vector<float> after = HotTone(440, 0.5f, 1.0);
    limiter.Process(after);
    // The last 4800 frames are 100 ms, or 44 whole cycles at 440 Hz.
    const std::vector<float> tail(after.end() - 2 * 4800, after.end());
    const std::vector<float> expected = HotTone(440, 0.5f, 1.0);
    EXPECT_NEAR(PeakOf(tail), PeakOf(std::vector<float>(expected.end() - 2 * 4800, expected.end())),
                1e-3f);
}

}  // namespace
}  // namespace hideout::test
