/*
 * Exercises the sound board through two of its events, the background music and the death sound,
 * to check the sound switch and what a repeated call does. The fixture builds one board and gives
 * those two events a source with a clip; the other events get none. Its constructor ends with a
 * step, so a test starts with the board already running.
 */
#include "world/AudioManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class AudioManagerTest : public HeadlessFixture {
protected:
    AudioManagerTest() {
        GameObject& board = GameObject::Create("AudioManager");
        sound = &board.AddComponent<AudioManager>();
        for (Ref<AudioSource>* slot : {&sound->backgroundMusic, &sound->deathSound}) {
            GameObject& o = GameObject::Create("Source");
            o.transform().SetParent(&board.transform(), false);
            AudioSource& source = o.AddComponent<AudioSource>();
            source.clip = AudioClip::Create("Tone", std::vector<float>(48000, 0.1f));
            *slot = &source;
        }
        Step();
    }
    AudioManager* sound = nullptr;
};

TEST_F(AudioManagerTest, NothingPlaysWhileTheSoundIsOffButTheMusicStillStops) {
    sound->PlayBackgroundMusic();
    EXPECT_TRUE(sound->backgroundMusic->isPlaying());
    sound->soundIsOn = false;
    sound->DeathSound();
    EXPECT_FALSE(sound->deathSound->isPlaying());
    sound->StopBackgroundMusic();
    EXPECT_FALSE(sound->backgroundMusic->isPlaying());
    // Stopping worked above with the switch off, while starting is refused here: the switch holds
    // back new sounds and not the stop.
    sound->PlayBackgroundMusic();
    EXPECT_FALSE(sound->backgroundMusic->isPlaying());
    // A board without a source for an event stays quiet.
    sound->soundIsOn = true;
    sound->CaughtSound();
}

TEST_F(AudioManagerTest, ASoundStillPlayingStartsOverInsteadOfDoublingUp) {
    sound->DeathSound();
    StepSeconds(0.5);
    // Without this the last time check proves nothing: a clip that had never advanced would also
    // read below 0.05.
    ASSERT_GT(sound->deathSound->time(), 0.3f);
    sound->DeathSound();
    EXPECT_LT(sound->deathSound->time(), 0.05f);
    EXPECT_EQ(sound->deathSound->oneShotCount(), 0);
}

}  // namespace
}  // namespace hideout::test
