#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestClips.h"
#include "platform/audio/Mixing.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ::testing::Each;
using ::testing::FloatNear;
using ::testing::Pointwise;

// --- The mixing arithmetic, on buffers small enough to write out by hand --------------------

struct MixCase {
    const char* name;
    std::vector<std::vector<float>> clips;  // one per voice
    std::vector<detail::MixVoice> voices;   // samples and frames are filled from `clips`
    std::vector<float> expected;            // interleaved stereo
    std::vector<double> positionsAfter;
    std::vector<bool> endedAfter;
};

detail::MixVoice Mono(float gain, double step = 1.0, bool loop = false) {
    detail::MixVoice v;
    v.step = step;
    v.loop = loop;
    v.gainFrom = v.gainTo = gain;
    return v;
}

TEST(AudioMixing, SumsVoicesWithTheirGains) {
    detail::MixVoice stereo = Mono(1.0f);
    stereo.channels = 2;
    detail::MixVoice midStereo = stereo;
    midStereo.position = 1.0;
    detail::MixVoice ramp = Mono(0.0f);
    ramp.gainTo = 1.0f;
    const std::vector<MixCase> cases = {
        {"two voices add, each at its gain",
         {{0.5f, 0.5f}, {0.2f, -0.2f}},
         {Mono(0.5f), Mono(1.0f)},
         {0.45f, 0.45f, 0.05f, 0.05f},
         {2, 2},
         {true, true}},
        {"the sum is left whole for the limiter after it",
         {{0.8f, -0.8f}, {0.8f, -0.8f}},
         {Mono(1.0f), Mono(1.0f)},
         {1.6f, 1.6f, -1.6f, -1.6f},
         {2, 2},
         {true, true}},
        {"stereo keeps its channels apart",
         {{0.9f, 0.9f, 0.3f, -0.6f, 0.1f, 0.2f, 0.9f, 0.9f, 0.9f, 0.9f}},
         {midStereo},
         {0.3f, -0.6f, 0.1f, 0.2f},
         {3},
         {false}},
        {"stereo keeps its channels apart up to its end",
         {{0.3f, -0.6f, 0.1f, 0.2f}},
         {stereo},
         {0.3f, -0.6f, 0.1f, 0.2f, 0.0f, 0.0f},
         {2},
         {true}},
        {"step 2 reads every other frame",
         {{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
         {Mono(1.0f, 2.0)},
         {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f},
         {6},
         {true}},
        {"half steps interpolate",
         {{0.0f, 0.2f, 0.4f, 0.6f}},
         {Mono(1.0f, 0.5)},
         {0.0f, 0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f},
         {2},
         {false}},
        {"a loop wraps, reading across the seam",
         {{0.0f, 0.4f}},
         {Mono(1.0f, 0.5, true)},
         {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.2f, 0.2f, 0.0f, 0.0f},
         {0.5},
         {false}},
        {"a voice that ends adds nothing after its last frame",
         {{0.5f, 0.5f}},
         {Mono(1.0f)},
         {0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
         {2},
         {true}},
        {"gain ramps across the buffer",
         {{1.0f, 1.0f, 1.0f, 1.0f}},
         {ramp},
         {0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f, 1.0f},
         {4},
         {true}},
        {"a silent voice still moves on",
         {{0.9f, 0.9f, 0.9f, 0.9f, 0.9f}},
         {Mono(0.0f)},
         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
         {3},
         {false}},
    };
    for (MixCase c : cases) {
        SCOPED_TRACE(c.name);
        // Stored as clips store them: 16-bit, so each sample is off by up to half a step.
        std::vector<std::vector<int16_t>> stored;
        for (const std::vector<float>& clip : c.clips) {
            std::vector<int16_t>& pcm = stored.emplace_back();
            for (const float x : clip)
                pcm.push_back(static_cast<int16_t>(std::lround(x / AudioClip::kSampleScale)));
        }
        for (size_t i = 0; i < c.voices.size(); ++i) {
            c.voices[i].samples = stored[i].data();
            c.voices[i].frames = static_cast<int64_t>(c.clips[i].size()) / c.voices[i].channels;
        }
        std::vector<float> out(c.expected.size(), 42.0f);  // stale data must not leak through
        detail::MixVoices(c.voices, out);
        EXPECT_THAT(out, Pointwise(FloatNear(1e-4f), c.expected));
        for (size_t i = 0; i < c.voices.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.voices[i].position, c.positionsAfter[i]) << "voice " << i;
            EXPECT_EQ(c.voices[i].ended, c.endedAfter[i]) << "voice " << i;
        }
    }
}

// --- The mixer: what the game posts is what the device renders ------------------------------

constexpr double kFrame = 1.0 / 64;

class AudioMixerTest : public HeadlessFixture {
protected:
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip) {
        AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }
    // A frame that posts the sources' state without moving them on.
    void Post() { Step(1, 0.0); }
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        AudioMixer::Get().Render(out);
        return out;
    }
};

// Clips keep 16-bit samples: a stored sample is off by up to half a step.
constexpr float kStored = AudioClip::kSampleScale;

TEST_F(AudioMixerTest, RendersThePostedSourcesAtTheirVolumesAndFadesWhatStops) {
    AudioMixer& mixer = AudioMixer::Get();
    AudioSource& music = MakeSource(ConstantClip(1.0, 0.5f));
    music.volume = 0.5f;
    music.loop = true;
    mixer.SetMasterVolume(0.5f);
    music.Play();
    Post();
    EXPECT_THAT(Render(64), Each(FloatNear(0.125f, kStored)));

    // Two one-shots of one clip sound together, over the music.
    AudioSource& ui = MakeSource(nullptr);
    const std::shared_ptr<const AudioClip> click = ConstantClip(0.5, 0.25f);
    ui.PlayOneShot(click);
    ui.PlayOneShot(click);
    Post();
    EXPECT_THAT(Render(64), Each(FloatNear(0.125f + 0.25f, kStored)));
    ui.Stop();

    // The sound switch: a stop fades over one buffer, then silence; back on, back in.
    mixer.SetPaused(true);
    Post();
    std::vector<float> fade = Render(64);
    EXPECT_GT(fade.front(), 0.1f);
    EXPECT_FLOAT_EQ(fade.back(), 0.0f);
    EXPECT_THAT(Render(64), Each(0.0f));
    mixer.SetPaused(false);
    Post();
    Render(64);  // fading in from where the game held it
    EXPECT_THAT(Render(64), Each(FloatNear(0.125f, kStored)));
}

TEST_F(AudioMixerTest, AHotMixNeverReachesFullScale) {
    // Four loud voices add up to three times full scale.
    for (int i = 0; i < 4; ++i) {
        AudioSource& source = MakeSource(ConstantClip(1.0, 0.75f));
        source.loop = true;
        source.Play();
    }
    Post();
    for (int buffer = 0; buffer < 8; ++buffer) {
        for (float x : Render(512)) ASSERT_LE(std::abs(x), Limiter::kCeiling);
    }
}

TEST_F(AudioMixerTest, TheDeviceKeepsItsOwnPlaceUntilTheGameMovesIt) {
    AudioSource& source = MakeSource(IndexClip(1.0));
    source.Play();
    Post();
    std::vector<float> first = Render(480);
    EXPECT_FLOAT_EQ(first[2 * 479], IndexValue(479));

    // The game's clock moves on by 750 frames; the device carries on from where it was, so
    // the wave has no jump in it.
    Step(1, kFrame);
    std::vector<float> next = Render(10);
    EXPECT_FLOAT_EQ(next[0], IndexValue(480));
    EXPECT_FLOAT_EQ(next[2 * 9], IndexValue(489));

    // A seek is followed: by the end of the next buffer the device reads from the new place.
    source.SetTime(0.5f);
    Post();
    std::vector<float> sought = Render(480);
    EXPECT_NEAR(sought[2 * 479], IndexValue(24000 + 479), AudioClip::kSampleScale);

    // Paused, the device fades the voice out and runs on silently; un-paused, it goes back
    // to where the game held it. Both for the source's pause and for the sound switch.
    const std::vector<std::function<void(bool)>> pauses = {
        [&](bool on) { on ? source.Pause() : source.UnPause(); },
        [](bool on) { AudioMixer::Get().SetPaused(on); }};
    for (const auto& pause : pauses) {
        const double held = source.time();
        pause(true);
        Post();
        Render(480);
        Render(480);
        pause(false);
        Post();
        std::vector<float> back = Render(480);
        EXPECT_LT(back[0], 0.01f) << "fades in rather than jumping to mid-wave";
        EXPECT_NEAR(back[2 * 479], IndexValue(std::llround(held * 48000) + 479),
                    AudioClip::kSampleScale);
    }
}

TEST_F(AudioMixerTest, WithoutADeviceSaysSoOnceAndKeepsPlaying) {
    struct Case {
        const char* name;
        bool headless;
        std::optional<const char*> driver;
    };
    const Case cases[] = {{"a headless run", true, std::nullopt},
                          {"the dummy driver", false, "dummy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case: the line is said once per mixer.
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        const char* before = std::getenv("SDL_AUDIODRIVER");
        const std::optional<std::string> saved =
            before ? std::optional<std::string>(before) : std::nullopt;
        if (c.driver) setenv("SDL_AUDIODRIVER", *c.driver, 1);

        AudioMixer& mixer = AudioMixer::Get();
        EXPECT_FALSE(mixer.OpenDevice(c.headless));
        EXPECT_FALSE(mixer.OpenDevice(c.headless));
        EXPECT_FALSE(mixer.hasDevice());
        // A clip made only when read: with nobody to hear it, it is never made.
        int made = 0;
        const auto full = ConstantClip(1.0);
        AudioSource& source = MakeSource(
            AudioClip::CreateDeferred("Deferred", full->samples(), full->channels(), [&] {
                ++made;
                return full;
            }));
        source.Play();
        Step(16, kFrame);
        EXPECT_DOUBLE_EQ(source.time(), 0.25);
        EXPECT_EQ(made, 0);
        EXPECT_EQ(mixer.postedVoiceCount(), 0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, LogType::Log);
        EXPECT_EQ(log.Count("no sound device"), 1);

        if (saved) {
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
}

}  // namespace
}  // namespace hideout::test
