/*
 * Checks how sounds are spread over the channels, how the sound setting gates them, and how the
 * footstep loop behaves on its own source. The fixture wires a SoundManager to child audio sources
 * and generated clips, with the setting held by a GlobalData on a second object. Preferences go to
 * an in-memory store, so nothing is kept between tests.
 */
#include "world/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/DataManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

std::shared_ptr<const AudioClip> Tone(const char* name) {
    return AudioClip::Create(name, std::vector<float>(48000, 0.1f));
}

class SoundManagerTest : public HeadlessFixture {
protected:
    SoundManagerTest() {
        // The store is built by its member initialiser, which runs before this body, so the
        // pointer is already valid. It is set before the components that may read preferences are
        // created.
        PlayerPrefs::SetStore(store.get());
        GameObject& data = GameObject::Create("DataManager");
        DataManager& manager = data.AddComponent<DataManager>();
        manager.globalData = &data.AddComponent<GlobalData>();
        global = manager.globalData.Get();

        GameObject& owner = GameObject::Create("SoundManager");
        sound = &owner.AddComponent<SoundManager>();
        for (int i = 0; i < SoundManager::kChannels; ++i) {
            // Channels are filled in order, so index i here is the index the tests pass to
            // IsPlaying and Stop.
            sound->chanels.emplace_back(Source(owner));
        }
        AudioSource& steps = Source(owner);
        steps.clip = Tone("Steps");
        steps.loop = true;
        sound->footStepChannel = &steps;
        sound->buttonClick = Tone("Click");
        sound->sfxGameWin = Tone("Win");
        sound->sfxGameSupWin = Tone("SupWin");
        Step();
    }
    // Detaches the store first, because the member that owns it is destroyed right after this body
    // and PlayerPrefs would keep a dangling pointer.
    ~SoundManagerTest() override { PlayerPrefs::SetStore(nullptr); }

    static AudioSource& Source(GameObject& owner) {
        GameObject& o = GameObject::Create("Channel");
        o.transform().SetParent(&owner.transform(), false);
        return o.AddComponent<AudioSource>();
    }
    std::vector<int> OneShots() const {
        std::vector<int> counts;
        for (const Ref<AudioSource>& c : sound->chanels) counts.push_back(c->oneShotCount());
        return counts;
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    GlobalData* global = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, OneShotsRotateOverFourChannelsAndTheSettingSilencesThem) {
    for (int i = 0; i < 5; ++i) sound->PlayGameButton();
    // Five clicks land on channels 0, 1, 2, 3 and 0 again, which leaves channel 1 as the next.
    EXPECT_EQ(OneShots(), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(sound->channel, 1);
    EXPECT_TRUE(sound->IsPlaying(0));
    // The win is two clips on two successive channels.
    sound->PlayGameWin();
    // The two win clips take channels 1 and 2, so the next one is 3.
    EXPECT_EQ(OneShots(), (std::vector<int>{2, 2, 2, 1}));

    global->SetIsSoundOn(false);
    sound->PlayGameButton();
    EXPECT_EQ(OneShots(), (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(sound->channel, 3) << "a silenced sound takes no channel";
    // Entries that do not exist are passed over.
    sound->Stop(7);
    EXPECT_FALSE(sound->IsPlaying(-1));
}

TEST_F(SoundManagerTest, TheFootstepLoopStartsOnceRestartsAfterAStopAndOutlivesAnAppPause) {
    AudioSource& steps = *sound->footStepChannel;
    sound->PlayFootStep();
    Step(30);
    const float walked = steps.time();
    ASSERT_GT(walked, 0.0f);
    sound->PlayFootStep();
    // No step runs between the two reads, so the time can differ only if the second call touched
    // the loop.
    EXPECT_FLOAT_EQ(steps.time(), walked) << "a second start restarted the loop";

    sound->PlayGameButton();
    engine->SendApplicationPause(true);
    // The click was the first one-shot of this test, so it sits on channel 0.
    EXPECT_TRUE(sound->chanels[0]->isPaused());
    EXPECT_TRUE(steps.isPlaying()) << "the app pause stopped the footsteps";
    engine->SendApplicationPause(false);
    EXPECT_FALSE(sound->chanels[0]->isPaused());

    // With the setting off a stop changes nothing; with it on the loop can start again.
    global->SetIsSoundOn(false);
    sound->StopFootStep();
    EXPECT_TRUE(steps.isPlaying());
    global->SetIsSoundOn(true);
    sound->StopFootStep();
    EXPECT_FALSE(steps.isPlaying());
    // The flag must fall together with the source, as the next start depends on the loop counting
    // as stopped.
    EXPECT_FALSE(sound->isFootStepPlaying);
    sound->PlayFootStep();
    EXPECT_TRUE(steps.isPlaying());
}

}  // namespace
}  // namespace hideout::test
