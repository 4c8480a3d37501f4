#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"
#include "support/LogCapture.h"

namespace hideout::test {
namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;

struct Expected {
    const char* name;
    bool loops;
    float minSeconds;
    float maxSeconds;
};

constexpr Expected kClips[] = {
    {"ButtonClick", false, 0.02f, 0.2f},
    {"Coin", false, 0.1f, 1.0f},
    {"LevelCleared", false, 0.5f, 3.0f},
    {"Death", false, 0.3f, 2.0f},
    {"SkinSwitch", false, 0.1f, 1.0f},
    {"NotEnoughCoins", false, 0.1f, 1.0f},
    {"Paint", false, 0.1f, 1.0f},
    {"Teleport", false, 0.2f, 1.5f},
    {"Door", false, 0.2f, 1.5f},
    {"Catch", false, 0.1f, 1.0f},
    {"Win", false, 0.5f, 3.0f},
    {"Lose", false, 0.5f, 3.0f},
    {"SuperWin", false, 0.5f, 3.0f},
    {"Jump", false, 0.1f, 1.0f},
    {"Countdown", false, 0.05f, 0.5f},
    {"Release", false, 0.2f, 1.5f},
    {"Purchase", false, 0.2f, 1.5f},
    {"CoinTick", false, 0.02f, 0.2f},
    {"FootstepLoop", true, 0.2f, 1.0f},
    {"Music0", true, 8.0f, 16.0f},
    {"Music1", true, 8.0f, 16.0f},
    {"Music2", true, 8.0f, 16.0f},
    {"MusicHalloween", true, 8.0f, 16.0f},
    {"MusicHalloweenSupp", true, 8.0f, 16.0f},
};

// Half the step between two stored 16-bit samples: the most a stored sample can be off.
constexpr float kHalfStep = 0.5f * AudioClip::kSampleScale;

// Every sample of the clip as the float it stands for.
std::vector<float> Floats(const AudioClip& clip) {
    std::vector<float> out;
    for (const int16_t s : clip.data()) out.push_back(s * AudioClip::kSampleScale);
    return out;
}

// Channel `c` of the clip, de-interleaved.
std::vector<float> Channel(const AudioClip& clip, int c) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(clip.samples()));
    for (int i = 0; i < clip.samples(); ++i)
        out.push_back(clip.data()[i * clip.channels() + c] * AudioClip::kSampleScale);
    return out;
}

// The largest step between neighbouring samples within `span` samples of either end.
float LargestStepNearTheEnds(const std::vector<float>& x, size_t span) {
    float largest = 0.0f;
    for (size_t i = 0; i + 1 < span; ++i) {
        largest = std::max(largest, std::abs(x[i + 1] - x[i]));
        largest = std::max(largest, std::abs(x[x.size() - 1 - i] - x[x.size() - 2 - i]));
    }
    return largest;
}

TEST(ClipLibrary, EveryClipIsThereAudibleInRangeAndCleanAtItsEdges) {
    std::set<std::vector<float>> seen;
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const std::shared_ptr<const AudioClip> clip = ClipLibrary::Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->frequency(), AudioClip::kFrequency);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);

        const std::vector<float> data = Floats(*clip);
        const auto [lo, hi] = std::minmax_element(data.begin(), data.end());
        EXPECT_GE(*lo, -1.0f);
        EXPECT_LE(*hi, 1.0f);
        double energy = 0.0;
        for (float x : data) energy += static_cast<double>(x) * x;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(data.size())), 0.02) << "near silent";
        EXPECT_TRUE(seen.emplace(data.begin(), data.end()).second) << "same sound as another";

        for (int c = 0; c < clip->channels(); ++c) {
            const std::vector<float> x = Channel(*clip, c);
            if (e.loops) {
                // Played round, the last sample runs into the first: that step must look
                // like those right beside it (a third of a millisecond), or the loop clicks
                // once per turn. A wider window lets a hat on the downbeat hide a cut note.
                const float seam = std::abs(x.front() - x.back());
                EXPECT_LE(seam, 1.5f * LargestStepNearTheEnds(x, 16) + 1e-4f) << "channel " << c;
            } else {
                // An effect that opens or closes away from zero clicks.
                EXPECT_LT(std::abs(x.front()), 0.02f) << "channel " << c;
                EXPECT_LT(std::abs(x.back()), 0.02f) << "channel " << c;
            }
        }
    }
}

TEST(ClipLibrary, ClipsAskedForWhileAWorkerLoadsTheRestAreMadeOnce) {
    // The app makes the clips on a worker while the first scenes already ask for some.
    std::vector<std::shared_ptr<const AudioClip>> early;
    std::thread worker([] { ClipLibrary::Load(); });
    for (const Expected& e : kClips) early.push_back(ClipLibrary::Get(e.name));
    worker.join();
    for (size_t i = 0; i < std::size(kClips); ++i) {
        SCOPED_TRACE(kClips[i].name);
        EXPECT_EQ(ClipLibrary::Get(kClips[i].name), early[i]) << "made twice";
    }
}

TEST(AudioClip, ADeferredClipMakesItsSamplesOnceOnTheFirstRead) {
    LogCapture log;
    int calls = 0;
    const auto real = AudioClip::Create("Real", {0.5f, -0.5f, 0.25f, -0.25f}, 2);
    const auto clip = AudioClip::CreateDeferred("Later", 2, 2, [&] {
        ++calls;
        return real;
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 48000.0f);
    EXPECT_FALSE(clip->isMade());
    EXPECT_EQ(calls, 0);
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) readers.emplace_back([&] { (void)clip->data(); });
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(clip->isMade());
    EXPECT_THAT(Floats(*clip), Pointwise(FloatNear(kHalfStep), {0.5f, -0.5f, 0.25f, -0.25f}));

    // A maker that breaks its promise of shape gives silence of the promised length.
    const auto wrong = AudioClip::CreateDeferred("Wrong", 3, 1, [&] { return real; });
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(Floats(*wrong), std::vector<float>(3, 0.0f));
    EXPECT_EQ(log.Count("another shape"), 1);
}

TEST(ClipLibrary, UnknownNamesGiveNothing) {
    EXPECT_EQ(ClipLibrary::Get("Kazoo"), nullptr);
    EXPECT_EQ(ClipLibrary::Get(""), nullptr);
    EXPECT_EQ(ClipLibrary::Get("coin"), nullptr) << "names are exact";
}

TEST(AudioClip, RefusesMalformedDataAndTamesBadSamples) {
    LogCapture log;
    struct Bad {
        const char* why;
        std::vector<float> samples;
        int channels;
        int frequency;
    };
    const Bad bad[] = {{"three channels", {0.0f, 0.0f, 0.0f}, 3, 48000},
                       {"no rate", {0.0f}, 1, 0},
                       {"no samples", {}, 1, 48000},
                       {"half a stereo frame", {0.0f, 0.0f, 0.0f}, 2, 48000}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        EXPECT_EQ(AudioClip::Create("Bad", b.samples, b.channels, b.frequency), nullptr);
    }
    EXPECT_EQ(log.Count("refused"), 4);

    const auto clip = AudioClip::Create("Wild", {2.0f, -3.0f, NAN, INFINITY, 0.5f, -0.25f}, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 48000.0f);
    EXPECT_THAT(Floats(*clip),
                Pointwise(FloatNear(kHalfStep), {1.0f, -1.0f, 0.0f, 0.0f, 0.5f, -0.25f}));
}

}  // namespace
}  // namespace hideout::test
