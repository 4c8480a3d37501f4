#include "shop/SkinManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/ScoreManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Animation.h"
#include "support/HeadlessFixture.h"
#include "world/SoundBoard.h"

namespace hideout::test {
namespace {

// The legacy panel with three overlays and price labels, for skins 0, 1 and 11's neighbours.
class SkinManagerTest : public HeadlessFixture {
protected:
    SkinManagerTest() {
        PlayerPrefs::SetStore(store.get());
        GameObject& balance = GameObject::Create("Balance");
        balance.AddComponent<ScoreManager>().tokenText = &balance.AddComponent<Text>();
        GameObject& notice = GameObject::Create("NotEnough");
        notice.AddComponent<Animation>().AddClip("Shake", 0.5f);
        skins = &GameObject::Create("Skins").AddComponent<SkinManager>();
        skins->notEnoughTokensText = &notice;
        for (int i = 0; i < 3; ++i) {
            skins->lockedSkinImages.emplace_back(&GameObject::Create("Lock"));
            skins->requiredTokenTexts.emplace_back(
                &GameObject::Create("Price").AddComponent<Text>());
        }
        Step();
    }
    ~SkinManagerTest() override { PlayerPrefs::SetStore(nullptr); }

    bool NoticePlayed() const {
        return skins->notEnoughTokensText->GetComponent<Animation>()->isPlaying();
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    SkinManager* skins = nullptr;
};

TEST_F(SkinManagerTest, UnlocksWhatTheBalancePaysForAndNeverSpendsItTwice) {
    AudioManager& sound = MakeSoundBoard(2.0);
    skins->InitializeRequiredTokensTexts();
    EXPECT_EQ(skins->requiredTokenTexts[0]->text(), "10");

    // The free skin unlocks at once on an empty store.
    skins->SkinButton(11);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin11Unlocked", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin", -1), 11);

    // The starting balance shown (10) pays for one skin of 10, not for a second one straight
    // after it, even inside the label's count.
    sound.purchaseSound->Stop();
    skins->SkinButton(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin1Unlocked", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", -1), 0);
    EXPECT_TRUE(sound.purchaseSound->isPlaying()) << "a purchase is heard";
    EXPECT_FALSE(sound.skinSwitchSound->isPlaying());
    EXPECT_FALSE(skins->lockedSkinImages[1]->activeSelf());
    EXPECT_TRUE(skins->lockedSkinImages[0]->activeSelf());
    skins->SkinButton(0);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin0Unlocked", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", -1), 0);
    EXPECT_TRUE(NoticePlayed());
    EXPECT_EQ(PlayerPrefs::GetInt("Skin", -1), 1) << "a refused unlock chooses nothing";

    // An owned skin is chosen again for free; an index with no price buys nothing.
    sound.purchaseSound->Stop();
    skins->SkinButton(11);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin", -1), 11);
    EXPECT_TRUE(sound.skinSwitchSound->isPlaying());
    EXPECT_FALSE(sound.purchaseSound->isPlaying()) << "choosing an owned skin is no purchase";
    skins->SkinButton(17);
    skins->SkinButton(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("Skin", -1), 11);
    StepSeconds(0.6);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", -1), 0);
}

}  // namespace
}  // namespace hideout::test
