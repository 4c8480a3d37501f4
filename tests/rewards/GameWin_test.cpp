/*
 * Drives the end-of-level panel through its bonus, its ad-backed claim and its reward progress
 * bar, all against an in-memory preference store and a recording ad service. The fixture builds
 * the collaborators the panel reads, and Show then wires a fresh panel and activates it. Each test
 * taps buttons by invoking their events, answers rewarded videos by hand and steps time past the
 * panel's delays. Outcomes are read back from the stored balance, level and progress as well as
 * from the widgets. Those values live in the store and not in the panel, so they carry over when a
 * test shows a second panel.
 */
#include "rewards/GameWin.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/GlobalConfig.h"
#include "economy/ScoreManager.h"
#include "economy/StoredValues.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "round/GameManager.h"
#include "round/HiderCounter.h"
#include "services/ads/RZAdsControll.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

// A cleared panel with its controls, a round of target 4, a balance, and a catalogue whose
// reward is skin 1.
class GameWinTest : public HeadlessFixture {
protected:
    GameWinTest() {
        // The store comes first because the lines below already write to it, starting with the
        // level. It exists by now, since members are constructed before the constructor body runs.
        PlayerPrefs::SetStore(store.get());
        stored::SetCurrentLevel(5);
        services.ads->rewardedReady = true;
        GameObject::Create("Ads").AddComponent<RZAdsControll>();
        GameObject& balance = GameObject::Create("Balance");
        ScoreManager& score = balance.AddComponent<ScoreManager>();
        score.tokenText = &balance.AddComponent<Text>();
        tally = &GameObject::Create("HiderCounter").AddComponent<HiderCounter>();
        GameObject& config = GameObject::Create("GlobalConfig");
        // The object stays inactive until both skins are in place, so activation never meets a
        // half-filled catalogue.
        config.SetActive(false);
        catalogue = &config.AddComponent<GlobalConfig>();
        catalogue->skinItems.resize(2);
        catalogue->skinItems[1].id = 1;
        catalogue->skinItems[1].price = 10;
        config.SetActive(true);
        Step();
    }
    // The destructor body runs before the members are destroyed, so the preferences let go of the
    // store while it is still alive.
    ~GameWinTest() override { PlayerPrefs::SetStore(nullptr); }

    // Shows the panel after a won round with `caught` hiders caught.
    GameWin& Show(int caught) {
        // The tally sits one below the number caught: 0 caught is stored as -1, and 6 caught as 5.
        tally->countDot = caught - 1;
        GameObject& panel = GameObject::Create("ClearedPanel");
        // The panel is wired while inactive and activated last, so its start-up code finds every
        // reference set. No frame is stepped here: what a test reads straight after Show was done
        // by the activation itself.
        panel.SetActive(false);
        auto child = [&](const char* name) -> GameObject& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&panel.transform(), false);
            o.AddComponent<RectTransform>();
            return o;
        };
        GameWin& win = panel.AddComponent<GameWin>();
        win.textValueNextLevel = &child("Value").AddComponent<Text>();
        win.textProgressReward = &child("Percent").AddComponent<Text>();
        win.img_reward = &child("Reward").AddComponent<Image>();
        win.img_progress_reward = &child("Bar").AddComponent<Image>();
        win.contentReward = &child("Content");
        auto button = [&](const char* name) -> GameObject& {
            GameObject& o = child(name);
            o.AddComponent<Button>();
            return o;
        };
        win.btnNext = &button("Next");
        win.btnNextClaim = &button("Claim");
        win.btnUnlockReward = &button("Unlock");
        win.btnNext->SetActive(false);
        win.btnUnlockReward->SetActive(false);
        for (int k = 0; k < 3; ++k) {
            GameObject& coin = child("Coin");
            coin.SetActive(false);
            win.currencyIcons.emplace_back(coin.GetComponent<RectTransform>());
        }
        panel.SetActive(true);
        return win;
    }
    // Invokes the listeners directly, with no pointer or event system, so a test can also tap a
    // button again after its choice has been taken.
    static void Click(const Ref<GameObject>& button) {
        button->GetComponent<Button>()->onClick.Invoke();
    }

    // Preferences hold only a raw pointer to this, so the fixture must own it for as long as it is
    // set.
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    // Logs each ad request as text in calls and leaves a rewarded video pending until the test
    // calls FinishRewarded with its outcome.
    RecordingServices services;
    HiderCounter* tally = nullptr;
    GlobalConfig* catalogue = nullptr;
};

TEST_F(GameWinTest, TheBonusIsTenAndThreePerCatchBeyondTheTargetPaidOnceByNext) {
    GameObject::Create("Round").AddComponent<GameManager>().targetCatchEnemy = 4;
    struct Case {
        int caught, bonus;
    };
    // With a target of 4, catching 6 gives 10 + 3 x 2 = 16 and catching 7 gives 10 + 3 x 3 = 19.
    // Catching 0 stays at 10, so falling short subtracts nothing.
    for (const Case c : {Case{0, 10}, Case{4, 10}, Case{6, 16}, Case{7, 19}}) {
        SCOPED_TRACE(c.caught);
        // Balance and level are read afresh for each case, because earlier cases have already
        // raised both.
        const int balance = stored::Balance();
        const int level = stored::CurrentLevel();
        GameWin& win = Show(c.caught);
        EXPECT_EQ(win.textValueNextLevel->text(), std::string("+").append(std::to_string(c.bonus)));
        EXPECT_FALSE(win.btnNext->activeSelf());
        StepSeconds(0.75);
        EXPECT_TRUE(win.btnNext->activeSelf()) << "Next shows 0.75 s into the panel";
        Click(win.btnNext);
        Click(win.btnNext);
        Click(win.btnNextClaim);
        EXPECT_EQ(stored::Balance(), balance + c.bonus);
        // The empty check must come first, as back() on an empty list is undefined.
        EXPECT_TRUE(services.ads->calls.empty() ||
                    services.ads->calls.back() != "Rewarded:ClaimCrurrencyEndGame")
            << "Claim does nothing once Next is taken";
        StepSeconds(0.8);
        EXPECT_EQ(stored::CurrentLevel(), level + 1) << "the next level, once";
        EXPECT_EQ(stored::Balance(), balance + c.bonus);
        Object::Destroy(win.gameObject());
        Step();
    }
}

TEST_F(GameWinTest, AGrantedClaimCountsUpToThreeTimesAndPaysItOnceWhateverElseIsTapped) {
    GameObject::Create("Round").AddComponent<GameManager>().targetCatchEnemy = 4;
    const int balance = stored::Balance();
    // Two catches beyond the target make the bonus 16, which the claim triples to 48.
    GameWin& win = Show(6);
    StepSeconds(0.8);
    Click(win.btnNextClaim);
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:ClaimCrurrencyEndGame");
    Click(win.btnNext);  // racing the video
    Click(win.btnNextClaim);
    services.ads->FinishRewarded(true);
    // One second in, the count has reached its end but nothing is paid; the 0.6 s below carries it
    // past the half-second wait.
    StepSeconds(1.0);
    EXPECT_EQ(win.textValueNextLevel->text(), "48");
    EXPECT_EQ(stored::Balance(), balance) << "paid after the count and its half second";
    StepSeconds(0.6);
    EXPECT_EQ(stored::Balance(), balance + 48);
    Click(win.btnNext);
    StepSeconds(1.0);
    EXPECT_EQ(stored::Balance(), balance + 48);
    // Up from 5 by exactly one, despite three taps on Next and Claim before the payout and one
    // after it.
    EXPECT_EQ(stored::CurrentLevel(), 6);
}

TEST_F(GameWinTest, ADeclinedVideoChangesNothingAndALateOutcomePaysNothing) {
    const int balance = stored::Balance();
    GameWin& win = Show(0);
    // Long enough for the 2 s fill to end and the unlock button to appear.
    StepSeconds(2.5);
    ASSERT_TRUE(win.btnUnlockReward->activeSelf());
    Click(win.btnUnlockReward);
    services.ads->FinishRewarded(false);
    Click(win.btnNextClaim);
    services.ads->FinishRewarded(false);
    StepSeconds(1.0);
    EXPECT_EQ(stored::Balance(), balance);
    EXPECT_EQ(stored::CurrentLevel(), 5) << "the panel stays for another choice";
    EXPECT_TRUE(win.btnUnlockReward->activeSelf());
    EXPECT_FALSE(catalogue->skinItems[1].IsBought());
    // Showing the panel added 35 to an empty store, and neither declined video took it back or
    // reset it.
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", 0), 35);
    // A claim whose answer comes after the panel is gone pays nothing.
    Click(win.btnNextClaim);
    // The panel goes while its video is still pending, so the outcome arrives with nobody left to
    // pay. The 3 s that follow outlast the count and its wait, so a late payment would show.
    Object::Destroy(win.gameObject());
    Step();
    services.ads->FinishRewarded(true);
    StepSeconds(3.0);
    EXPECT_EQ(stored::Balance(), balance);
}

TEST_F(GameWinTest, ProgressPastHundredUnlocksTheRewardAfterTheFillAndStartsAgain) {
    PlayerPrefs::SetInt("User_Data_UnlockReward", 70);
    GameWin& win = Show(0);
    EXPECT_EQ(win.itemUnlock(), &catalogue->skinItems[1]);
    EXPECT_TRUE(win.contentReward->activeSelf());
    EXPECT_EQ(win.img_reward->sprite().name, catalogue->skinItems[1].previewWin.name);
    EXPECT_FALSE(win.btnUnlockReward->activeSelf()) << "a full bar needs no video";
    // 70 + 35 = 105 is stored as soon as the panel shows, before any of the fill has played.
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", 0), 105);
    StepSeconds(1.0);
    EXPECT_FALSE(catalogue->skinItems[1].IsBought()) << "not before the bar is full";
    StepSeconds(1.1);
    EXPECT_NE(win.textProgressReward->text(), "105%") << "counting again from 0";
    EXPECT_FLOAT_EQ(win.img_progress_reward->fillAmount(), 1.0f);
    EXPECT_TRUE(catalogue->skinItems[1].IsBought());
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedSkin", 0), 1);
    // The 5 above 100 is dropped, not carried over. The default of -1 tells a stored 0 from a
    // missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", -1), 0);
    StepSeconds(2.1);
    // The second count ends at 100, not at the 105 that was stored.
    EXPECT_EQ(win.textProgressReward->text(), "100%");
}

TEST_F(GameWinTest, AnUnlockVideoBelowHundredUnlocksAtOnce) {
    GameWin& win = Show(0);
    StepSeconds(1.0);
    // Halfway through the 2 s fill towards 35%, the bar stands near 0.175.
    EXPECT_NEAR(win.img_progress_reward->fillAmount(), 0.35f * 0.5f, 0.03f) << "filling over 2 s";
    StepSeconds(1.1);
    EXPECT_EQ(win.textProgressReward->text(), "35%");
    Click(win.btnUnlockReward);
    EXPECT_EQ(services.ads->calls.back(), "Rewarded:UnlockCharacterEndGame");
    services.ads->FinishRewarded(true);
    // No time is stepped between the granted video and these checks, so the unlock happens inside
    // the callback; only the bar's run to full takes time.
    EXPECT_FALSE(win.btnUnlockReward->activeSelf());
    EXPECT_TRUE(catalogue->skinItems[1].IsBought());
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", -1), 0);
    StepSeconds(2.1);
    EXPECT_FLOAT_EQ(win.img_progress_reward->fillAmount(), 1.0f);
    EXPECT_FALSE(win.btnUnlockReward->activeSelf());
}

// Next shows at 0.75 s and the next level loads 0.75 s after it, before the 2 s fill ends:
// the full bar's item was once lost with the level, and the first clear's for good.
TEST_F(GameWinTest, AQuickNextStillGivesTheFullBarsItemOnce) {
    GameObject::Create("Round").AddComponent<GameManager>().targetCatchEnemy = 4;
    struct Case {
        const char* what;
        int level, storedProgress;
    };
    // The first case fills the bar with 70 + 35 = 105; the second starts from 0 and fills it only
    // because level 1 is cleared for the first time.
    for (const Case c : {Case{"progress past 100", 5, 70}, Case{"first clear", 1, 0}}) {
        SCOPED_TRACE(c.what);
        // The previous case bought the skin and put it on, so ownership, the worn skin and the
        // level 1 flag are cleared to give each case an unowned reward.
        PlayerPrefs::DeleteKey(catalogue->skinItems[1].itemKey());
        PlayerPrefs::DeleteKey("User_Data_UsedSkin");
        PlayerPrefs::DeleteKey("GetBonusLevel1");
        PlayerPrefs::SetInt("User_Data_UnlockReward", c.storedProgress);
        stored::SetCurrentLevel(c.level);
        const int balance = stored::Balance();
        GameWin& win = Show(0);
        StepSeconds(0.75);
        Click(win.btnNext);
        EXPECT_TRUE(catalogue->skinItems[1].IsBought()) << "given as Next is tapped";
        EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedSkin", 0), 1);
        StepSeconds(0.8);
        // The level is left before the fill would have ended.
        Object::Destroy(win.gameObject());
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", -1), 0);
        EXPECT_EQ(stored::Balance(), balance + 10) << "the bonus, once";
        // The flag is written only by the case that clears level 1.
        EXPECT_EQ(PlayerPrefs::GetInt("GetBonusLevel1", 0), c.level == 1 ? 1 : 0);
    }

    // Level 1 cleared again: its full bar was given, so the bar grows as on any level.
    stored::SetCurrentLevel(1);
    GameWin& again = Show(0);
    StepSeconds(2.1);
    // The loop left the progress at 0 and the level 1 flag set, so this clear adds the usual 35.
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", -1), 35);
    EXPECT_EQ(again.textProgressReward->text(), "35%");
}

TEST_F(GameWinTest, TheFirstLevelClearedFillsTheBarOnceAndWithNoItemLeftTheBarStillWraps) {
    stored::SetCurrentLevel(1);
    GameWin& first = Show(0);
    // Nothing is tapped here, so the item comes from the fill running to its end, and the level
    // stays at 1 for the second panel.
    StepSeconds(2.1);
    EXPECT_TRUE(catalogue->skinItems[1].IsBought());
    EXPECT_EQ(PlayerPrefs::GetInt("GetBonusLevel1", 0), 1);
    Object::Destroy(first.gameObject());
    Step();

    // Every item owned: no reward section, and the progress still goes round.
    PlayerPrefs::SetInt("User_Data_UnlockReward", 70);
    GameWin& again = Show(0);
    EXPECT_EQ(again.itemUnlock(), nullptr);
    EXPECT_FALSE(again.contentReward->activeSelf());
    // Still level 1, but its flag is set, so the usual 35 is added to 70; the end of the fill then
    // resets the progress with no item to give.
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", 0), 105);
    StepSeconds(2.1);
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UnlockReward", -1), 0);
}

}  // namespace
}  // namespace hideout::test
