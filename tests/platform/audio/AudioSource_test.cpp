/*
 * Checks how an AudioSource's playing flag, position and one-shot count change while frames are
 * stepped by hand through the headless fixture. The scenario table covers the main clip: each
 * scenario gets a new source, applies its beats in order and compares the state after each one, so
 * an expected time builds on the beats before it. The later tests drive one-shots, play-on-awake
 * and refused calls directly. A frame lasts 1/64 second, so n frames at pitch 1 move the position
 * by n/64.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestClips.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// A power of two, so frame times add up exactly and expected times need no slack.
constexpr double kSourceFrame = 1.0 / 64;

class AudioSourceTest : public HeadlessFixture {
protected:
    void Frames(int n) { Step(n, kSourceFrame); }

    // The component belongs to the new object, so the reference goes stale once that object is
    // destroyed. A null clip is accepted, which gives a source that can only play one-shots.
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip) {
        GameObject& o = GameObject::Create("Speaker");
        AudioSource& source = o.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        return source;
    }

    // One second spans 64 frames at pitch 1; the expected times are worked from that length.
    std::shared_ptr<const AudioClip> second = ConstantClip(1.0);
};

// One step of a scenario: do something, run some frames, then look at the source.
struct Beat {
    // Runs before the frames, so a beat with 0 frames checks the state straight after the call.
    std::function<void(AudioSource&)> act;
    int frames;
    bool playing;
    // Position in seconds: a stopped or finished source reads 0, a paused one keeps the place it
    // had reached.
    double time;
};

struct Scenario {
    const char* name;
    // May be null, for scenarios that begin from a default source.
    std::function<void(AudioSource&)> setup;
    std::vector<Beat> beats;
};

void Play(AudioSource& s) {
    s.Play();
}
// For beats that only let time pass. The loop calls act without testing it, and an empty
// std::function would throw.
void Nothing(AudioSource&) {}

TEST_F(AudioSourceTest, FollowsTheStateTableOnTheFrameClock) {
    // Captured by reference in the table, so it has to live as long as the loop that runs the
    // scenarios.
    std::shared_ptr<const AudioClip> other = ConstantClip(2.0);
    // At pitch 2, 31 frames reach 62/64; the 32nd reaches the end of the one-second clip, which
    // stops the source and puts its time back to 0.
    const std::vector<Scenario> scenarios = {
        {"plays on real time, even with game time stopped",
         [](AudioSource&) { Time::SetTimeScale(0.0f); },
         {{Play, 0, true, 0.0}, {Nothing, 16, true, 0.25}}},
        {"pause keeps the time and unpause goes on from it",
         nullptr,
         {{Play, 16, true, 0.25},
          {[](AudioSource& s) { s.Pause(); }, 16, false, 0.25},
          {[](AudioSource& s) { s.UnPause(); }, 16, true, 0.5}}},
        {"stop goes back to the start and stays there",
         nullptr,
         {{Play, 20, true, 0.3125},
          {[](AudioSource& s) { s.Stop(); }, 0, false, 0.0},
          {Nothing, 16, false, 0.0}}},
        {"a clip that does not loop ends at its length",
         nullptr,
         {{Play, 63, true, 63.0 / 64}, {Nothing, 1, false, 0.0}}},
        {"a loop wraps its time, keeping what ran past the end",
         [](AudioSource& s) {
             // 48 frames at pitch 1.5 cover 48 * 1.5 / 64 = 1.125 seconds, and the wrap keeps the
             // 0.125 past the end instead of restarting at 0.
             s.loop = true;
             s.pitch = 1.5f;
         },
         {{Play, 48, true, 0.125}}},
        {"pitch 2 ends in half the time",
         [](AudioSource& s) { s.pitch = 2.0f; },
         {{Play, 31, true, 62.0 / 64}, {Nothing, 1, false, 0.0}}},
        {"Play starts where SetTime put a stopped source",
         [](AudioSource& s) { s.SetTime(0.5f); },
         {{Play, 0, true, 0.5}, {Nothing, 16, true, 0.75}}},
        {"Play restarts a playing source", nullptr, {{Play, 16, true, 0.25}, {Play, 0, true, 0.0}}},
        {"SetTime on a playing source seeks",
         nullptr,
         {{Play, 16, true, 0.25}, {[](AudioSource& s) { s.SetTime(0.75f); }, 8, true, 0.875}}},
        {"deactivating the object stops it, and reactivating does not restart it",
         nullptr,
         {{Play, 16, true, 0.25},
          {[](AudioSource& s) { s.gameObject().SetActive(false); }, 16, false, 0.0},
          {[](AudioSource& s) { s.gameObject().SetActive(true); }, 16, false, 0.0}}},
        {"disabling the component stops it",
         nullptr,
         {{Play, 16, true, 0.25},
          {[](AudioSource& s) { s.SetEnabled(false); }, 16, false, 0.0},
          {[](AudioSource& s) { s.SetEnabled(true); }, 0, false, 0.0}}},
        {"the global pause freezes a playing source without stopping it",
         nullptr,
         {{Play, 16, true, 0.25},
          {[](AudioSource&) { AudioMixer::Get().SetPaused(true); }, 16, true, 0.25},
          {[](AudioSource&) { AudioMixer::Get().SetPaused(false); }, 16, true, 0.5}}},
        {"changing the clip stops the source",
         nullptr,
         {{Play, 16, true, 0.25}, {[&](AudioSource& s) { s.clip = other; }, 1, false, 0.0}}},
        {"a muted source keeps its place",
         [](AudioSource& s) { s.mute = true; },
         {{Play, 16, true, 0.25}, {[](AudioSource& s) { s.mute = false; }, 16, true, 0.5}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        AudioSource& source = MakeSource(second);
        if (scenario.setup) scenario.setup(source);
        for (size_t i = 0; i < scenario.beats.size(); ++i) {
            SCOPED_TRACE("beat " + std::to_string(i));
            const Beat& beat = scenario.beats[i];
            beat.act(source);
            Frames(beat.frames);
            EXPECT_EQ(source.isPlaying(), beat.playing);
            EXPECT_DOUBLE_EQ(source.time(), beat.time);
        }
        // The first scenario stops game time, and that setting is global: left alone it would
        // carry over into the scenarios that follow.
        Time::SetTimeScale(1.0f);
        Object::Destroy(source.gameObject());
        // Destroy only takes effect at the end of a frame, so one is run to remove this source
        // before the next is made.
        Frames(1);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioSourceTest, OneShotsLayerAndEndOnTheirOwnWithoutTouchingTheClip) {
    AudioSource& source = MakeSource(second);
    source.Play();
    const std::shared_ptr<const AudioClip> quarter = ConstantClip(0.25);
    source.PlayOneShot(quarter);
    Frames(8);
    // Begun at frame 8, this shot lasts 16 frames and ends at frame 24; the half-second one after
    // it lasts 32 and ends at frame 40. The checks below fall on those frames.
    source.PlayOneShot(quarter);
    source.PlayOneShot(ConstantClip(0.5));
    EXPECT_EQ(source.oneShotCount(), 3);
    EXPECT_EQ(source.clip, second);

    Frames(8);  // the first has run its quarter second
    EXPECT_EQ(source.oneShotCount(), 2);
    Frames(8);
    EXPECT_EQ(source.oneShotCount(), 1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.375);
    Frames(16);
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_DOUBLE_EQ(source.time(), 0.625);

    // Without a clip of its own a source still plays one-shots, and never counts as playing.
    AudioSource& bare = MakeSource(nullptr);
    bare.PlayOneShot(quarter);
    bare.Pause();
    // Twice the length of the shot, so it could not have survived had the pause let it run.
    Frames(32);
    EXPECT_EQ(bare.oneShotCount(), 1) << "paused one-shots wait";
    bare.UnPause();
    Frames(16);
    EXPECT_EQ(bare.oneShotCount(), 0);
    EXPECT_FALSE(bare.isPlaying());

    bare.PlayOneShot(quarter);
    // Stop drops one-shots too, at once and without a frame in between.
    bare.Stop();
    EXPECT_EQ(bare.oneShotCount(), 0);

    AudioMixer::Get().SetPaused(true);
    // A shot asked for under the global pause is not kept for later, unlike a playing clip, which
    // is frozen and goes on afterwards.
    bare.PlayOneShot(quarter);
    EXPECT_EQ(bare.oneShotCount(), 0) << "dropped while the sound is switched off";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledEvenWithTheClipSetAfterAddComponent) {
    AudioSource& source = GameObject::Create("Radio").AddComponent<AudioSource>();
    source.clip = second;
    source.playOnAwake = true;
    // The source starts within this frame, yet the frame adds nothing to its position, so the time
    // still reads 0.
    Frames(1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
    Frames(16);
    EXPECT_DOUBLE_EQ(source.time(), 0.25);
    // 16 + 48 = 64 frames, the whole clip, so it has just ended.
    Frames(48);
    EXPECT_FALSE(source.isPlaying());
    Frames(2);
    EXPECT_FALSE(source.isPlaying()) << "once per enable, not again at its end";

    source.gameObject().SetActive(false);
    source.gameObject().SetActive(true);
    // No frame is needed here, as the clip and playOnAwake are already set when the object is
    // enabled again.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.0);
}

TEST_F(AudioSourceTest, RefusesToPlayWhenItCannotSound) {
    AudioSource& source = MakeSource(second);
    source.gameObject().SetActive(false);
    source.Play();
    source.PlayOneShot(second);
    // One message for each call, Play and PlayOneShot alike.
    EXPECT_EQ(log.Count("refused"), 2);

    source.gameObject().SetActive(true);
    source.clip = nullptr;
    source.Play();
    EXPECT_EQ(log.Count("no clip"), 1);
    // Frames pass to show that a refused call is not remembered and carried out later.
    Frames(4);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
}

}  // namespace
}  // namespace hideout::test
