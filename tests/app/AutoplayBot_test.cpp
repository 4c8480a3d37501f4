#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/EnemySeeker.h"
#include "economy/GlobalConfig.h"
#include "platform/nav/Nav.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class AutoplayBotTest : public HeadlessFixture {
protected:
    AutoplayBotTest() {
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
        engine->AddStageHook(FrameStage::Tweens, [this] { bot.Step(); });
    }
    ~AutoplayBotTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    AutoplayBot bot{"hide", 2};
};

// Hiding with the seeker a step away, every way out starts next to it: the bot still takes the
// least bad one instead of standing there to be found at the release.
TEST_F(AutoplayBotTest, HidingNextToTheSeekerItRunsAway) {
    // Straight to the role: the escape from where the round starts is what is measured.
    bot.SetShopping(false);
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        LoadNow(GameManager::SceneIndexForLevel(level));
        for (int frame = 0; frame < 120 && !EnemySeeker::Instance; ++frame) Step();
        EnemySeeker* seeker = EnemySeeker::Instance.Get();
        ASSERT_NE(seeker, nullptr) << "the bot chose Hide";
        PlayerController& player = *PlayerController::Instance;
        Vector3 beside;
        const Vector3 at = player.transform().position();
        ASSERT_TRUE(NavMesh::SamplePosition(at + Vector3(1.2f, 0.0f, 0.0f), 1.0f, beside) ||
                    NavMesh::SamplePosition(at - Vector3(1.2f, 0.0f, 0.0f), 1.0f, beside));
        ASSERT_TRUE(seeker->agent->Warp(beside));
        const float near = glm::distance(at, seeker->transform().position());
        ASSERT_LT(near, 2.5f);

        StepSeconds(2.0);
        EXPECT_GT(glm::distance(player.transform().position(), at), 2.0f);
        EXPECT_GT(glm::distance(player.transform().position(), seeker->transform().position()),
                  near + 2.0f);
    }
}

// Before its role the bot looks in the shop and buys one thing it can afford, chosen by its
// seed: the same seed buys the same thing, and the balance never goes below zero.
TEST_F(AutoplayBotTest, BeforeItsRoleItBuysWhatItCanAffordByItsSeed) {
    const auto shopAndPlay = [this](uint32_t seed) {
        auto fresh = PrefsStore::OpenInMemory();
        PlayerPrefs::SetStore(fresh.get());
        store = std::move(fresh);
        PlayerPrefs::SetInt("Token", 60);
        PlayerPrefs::SetInt("User_Data_CurrentLevel", 1);
        bot = AutoplayBot("hide", seed);
        LoadNow(GameManager::SceneIndexForLevel(1));
        for (int frame = 0; frame < 900 && bot.roundsStarted() == 0; ++frame) Step();
        Step(2);  // the role button's tap comes up before the next run
        EXPECT_EQ(bot.roundsStarted(), 1) << GameManager::Instance->ActivePanelName();
        EXPECT_GE(PlayerPrefs::GetInt("Token", 10), 0);
        std::string bought;
        GlobalConfig& config = *GlobalConfig::Instance();
        const auto note = [&bought](const IItem& item) {
            if (item.IsBought() && item.itemKey() != "SkinItem0") bought += item.itemKey() + " ";
        };
        for (const IItem& item : config.skinItems) note(item);
        for (const IItem& item : config.hatItems) note(item);
        for (const IItem& item : config.petItems) note(item);
        for (const IItem& item : config.emojiItems) note(item);
        return bought;
    };
    int purchases = 0;
    for (uint32_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const std::string first = shopAndPlay(seed);
        EXPECT_EQ(shopAndPlay(seed), first);
        if (!first.empty()) ++purchases;
    }
    EXPECT_GT(purchases, 0) << "with 60 coins, something on show is affordable";
}

}  // namespace
}  // namespace hideout::test
