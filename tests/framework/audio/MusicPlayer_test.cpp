#include "framework/audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class MusicPlayerTest : public HeadlessFixture {
protected:
    MusicPlayerTest() {
        GameObject& owner = GameObject::Create("MusicPlayer");
        music = &owner.AddComponent<MusicPlayer>();
        for (Ref<AudioSource>* slot : {&music->audioSource, &music->audioSourceSupp}) {
            GameObject& o = GameObject::Create("Source");
            o.transform().SetParent(&owner.transform(), false);
            AudioSource& source = o.AddComponent<AudioSource>();
            source.loop = true;
            *slot = &source;
        }
        // Ten seconds, so that nothing ends on its own during a test.
        music->musicHome = AudioClip::Create("Home", std::vector<float>(480000, 0.1f));
        music->musicGame = AudioClip::Create("Game", std::vector<float>(480000, 0.2f));
        music->musicHomeHalloweenSupp = AudioClip::Create("Supp", std::vector<float>(4800, 0.1f));
        music->soundSwitch = [this] { return soundOn; };
        Step();
        music->SetupAudioMusic(MUSIC_TYPE::HOME);
        music->SetupAudioSupp(MUSIC_TYPE::HOME);
    }

    // Frames until the volume first reads `volume`, at most `limit`.
    int FramesUntilVolume(float volume, int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (music->GetVolume() == volume) return frame;
        }
        return -1;
    }

    AudioSource& Main() { return *music->audioSource; }

    MusicPlayer* music = nullptr;
    bool soundOn = true;
};

TEST_F(MusicPlayerTest, FadesRunOnRealTimeOutToPausedAndBackInToFull) {
    music->SetVolume(0.8f);
    music->PlayMusic();
    // A paused game does not hold the music's fades.
    Time::SetTimeScale(0.0f);
    music->SmoothPause(1.0f, false);
    Step();
    EXPECT_LT(music->GetVolume(), 0.8f);
    EXPECT_GT(music->GetVolume(), 0.7f);
    const int out = FramesUntilVolume(0.0f) + 1;
    EXPECT_NEAR(out, 60, 2);
    Step();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetVolume(), 0.0f);
    EXPECT_FALSE(music->IsFinished()) << "paused music is not finished";

    // The remembered volume is 0, so the fade in goes to 1, not back to 0.8.
    music->SmoothPlay(1.0f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->audioSourceSupp->isPlaying());
    EXPECT_NEAR(FramesUntilVolume(1.0f), 60, 2);
    Time::SetTimeScale(1.0f);
}

TEST_F(MusicPlayerTest, TheSwitchKeepsEverythingSilentAndASecondFadeStopsTheFirst) {
    soundOn = false;
    music->SmoothPlay(1.0f);
    Step(5);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->audioSourceSupp->isPlaying());
    EXPECT_EQ(music->GetVolume(), 0.0f);

    soundOn = true;
    music->SetVolume(1.0f);
    music->PlayMusic();
    music->SmoothPause(1.0f, false);
    Step(20);
    const float reached = music->GetVolume();
    ASSERT_LT(reached, 0.8f);
    music->SmoothPlay(1.0f);
    Step(100);
    // Had the fade out gone on, the music would be paused at 0; the fade in ends on the
    // volume last set.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->GetVolume(), reached);
}

TEST_F(MusicPlayerTest, AFadeOutWithResetLeavesTheMusicStoppedAtTheStart) {
    music->PlayMusic();
    Step(30);
    ASSERT_GT(music->GetPosition(), 0.0f);
    music->SmoothPause(0.25f, true);
    Step(30);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetPosition(), 0.0f);
    // Played again, it starts from the top.
    music->SmoothPlay(0.0f);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetPosition(), 0.0f);
}

TEST_F(MusicPlayerTest, KindsPickTheirTracksSpeedIsCappedAndReadyMeansATrack) {
    EXPECT_TRUE(music->IsReady());
    music->SetupAudioMusic(MUSIC_TYPE::GAME);
    EXPECT_EQ(Main().clip->name(), "Game");
    // Kinds without a track of their own play the home track; a kind whose track is
    // missing leaves the player not ready.
    music->SetupAudioMusic(MUSIC_TYPE::GAME_HALLOWEEN_SUPP);
    EXPECT_EQ(Main().clip->name(), "Home");
    music->SetupAudioMusic(MUSIC_TYPE::GAME_BOSS);
    EXPECT_FALSE(music->IsReady());
    music->SetupAudioMusic(MUSIC_TYPE::HOME);

    music->SetSpeed(5.0f);
    EXPECT_EQ(Main().pitch, 3.0f);
    music->SetSpeed(0.5f);
    EXPECT_EQ(Main().pitch, 0.5f);
    music->UpdateMusicLength();
    EXPECT_FLOAT_EQ(music->musicLength, 10.0f);
}

}  // namespace
}  // namespace hideout::test
