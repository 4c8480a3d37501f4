/*
 * Plays rewarded videos through a recording ad service and checks what the button pays into the
 * stored balance. A press makes a request, FinishRewarded() plays the service's answer, and only a
 * granted one adds 25 tokens. The fixture builds the ads object, the score manager with its label,
 * and the button, then steps once before a test looks at them.
 */
#include "economy/RewardButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/ScoreManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"
#include "services/ads/RZAdsControll.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

class RewardButtonTest : public HeadlessFixture {
protected:
    RewardButtonTest() {
        PlayerPrefs::SetStore(store.get());
        GameObject::Create("Ads").AddComponent<RZAdsControll>();
        GameObject& balance = GameObject::Create("Balance");
        ScoreManager& score = balance.AddComponent<ScoreManager>();
        score.tokenText = &balance.AddComponent<Text>();
        GameObject& button = GameObject::Create("RewardButton");
        GameObject& text = GameObject::Create("Text");
        // The button is never handed its label by the test; the text already sits below it when
        // RewardButton is added.
        text.transform().SetParent(&button.transform());
        label = &text.AddComponent<Text>();
        reward = &button.AddComponent<RewardButton>();
        Step();
    }
    ~RewardButtonTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
    Text* label = nullptr;
    RewardButton* reward = nullptr;
};

TEST_F(RewardButtonTest, PaysTwentyFiveOncePerGrantedVideoAndNothingOnDecline) {
    EXPECT_EQ(label->text(), "+25");
    EXPECT_EQ(RewardButton::Instance.Get(), reward);
    services.ads->rewardedReady = true;
    struct Case {
        bool earned;
        int balance;
    };
    // An empty store counts as 10 tokens. The declined video leaves 10, and the two granted ones
    // give 10 + 25 = 35 and 35 + 25 = 60.
    for (const Case& c : {Case{false, 10}, Case{true, 35}, Case{true, 60}}) {
        SCOPED_TRACE(c.earned);
        reward->ShowRewardVideo();
        EXPECT_EQ(services.ads->calls.back(), "Rewarded:SkinShop");
        services.ads->FinishRewarded(c.earned);
        // If this answer were accepted, the declined case would end at 35 instead of 10.
        services.ads->FinishRewarded(true);  // no second answer for the same request
        // The wait gives a late payment time to show up before the balance is read.
        StepSeconds(0.6);
        EXPECT_EQ(PlayerPrefs::GetInt("Token", 10), c.balance);
    }
    // No video ready: nothing.
    services.ads->rewardedReady = false;
    reward->ShowRewardVideo();
    StepSeconds(0.6);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 10), 60);
}

}  // namespace
}  // namespace hideout::test
