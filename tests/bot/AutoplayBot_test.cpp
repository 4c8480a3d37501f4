#include "bot/AutoplayBot.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/EnemySeeker.h"
#include "app/Game.h"
#include "bot/BotRound.h"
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
// least bad one instead of standing there to be found at the release. A novice sees a seeker
// that near too, and is away as soon, for all its late start.
TEST_F(AutoplayBotTest, HidingNextToTheSeekerItRunsAway) {
    for (const auto& [skill, level] :
         {std::pair{BotSkill::Skilled, 1}, std::pair{BotSkill::Skilled, 10},
          std::pair{BotSkill::Novice, 1}, std::pair{BotSkill::Novice, 10}}) {
        SCOPED_TRACE(std::string(SkillName(skill)) + " on level " + std::to_string(level));
        // One bot of each skill plays both levels in turn.
        if (level == 1) bot = AutoplayBot("hide", 2, skill);
        // Straight to the role: the escape from where the round starts is what is measured.
        bot.SetShopping(false);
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

// Where the player ran in a bot round of level 1, a point a frame, and how the round ended.
struct PlayedRound {
    std::vector<Vector3> trail;
    BotRoundResult round;
};

PlayedRound PlayLevelOne(const char* role, uint32_t seed, BotSkill skill) {
    PlayedRound played;
    played.round = PlayBotRound(1, role, seed, skill, [&played] {
        if (const PlayerController* player = PlayerController::Instance.Get())
            played.trail.push_back(player->transform().position());
    });
    return played;
}

// A novice plays a game of its own: the same seed takes it elsewhere than the skilled bot and
// ends its rounds otherwise, yet takes it the same way every time, so that a balance run of
// novices repeats like one of skilled players.
TEST(NoviceBot, PlaysOtherRoundsThanTheSkilledBotAndTheSameOnesForTheSameSeed) {
    int otherEnds = 0;
    for (const char* role : {"hide", "seek"}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(role) + " seed " + std::to_string(seed));
            const PlayedRound skilled = PlayLevelOne(role, seed, BotSkill::Skilled);
            const PlayedRound novice = PlayLevelOne(role, seed, BotSkill::Novice);
            const PlayedRound again = PlayLevelOne(role, seed, BotSkill::Novice);
            ASSERT_NE(novice.round.result, "none");
            EXPECT_TRUE(novice.trail != skilled.trail);
            EXPECT_TRUE(again.trail == novice.trail);
            EXPECT_EQ(again.round.result, novice.round.result);
            EXPECT_EQ(again.round.seconds, novice.round.seconds);
            if (novice.round.result != skilled.round.result ||
                novice.round.catches != skilled.round.catches ||
                novice.round.seconds != skilled.round.seconds)
                ++otherEnds;
        }
    }
    EXPECT_GE(otherEnds, 4) << "of 6 rounds";
}

// Playing both roles in turn, the second round is Seek whatever became of the first: a lost
// Hide round used to be continued by an offer and told as a second Hide round, its catches
// carried on. Seeds whose first round is won and seeds whose first round is lost.
TEST(AlternatingBot, PlaysHideThenSeekWhetherTheHideRoundIsWonOrLost) {
    std::set<std::string> firstResults;
    for (const uint32_t seed : {1u, 7u, 13u, 21u}) {
        SCOPED_TRACE(seed);
        Options options;
        options.headless = true;
        options.autoplay = true;
        options.json = true;
        options.rounds = 2;
        options.seed = seed;
        options.level = 1;
        RunHooks hooks;
        hooks.fresh = true;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunGame(options, out, err, hooks), 0) << err.str();
        std::istringstream lines(out.str());
        std::vector<nlohmann::json> rounds;
        for (std::string line; std::getline(lines, line);)
            rounds.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(rounds.size(), 3u) << out.str();
        EXPECT_EQ(rounds[0]["role"], "hide") << out.str();
        EXPECT_EQ(rounds[1]["role"], "seek") << out.str();
        firstResults.insert(rounds[0]["result"].get<std::string>());
    }
    // The table holds both kinds of first round, or it shows nothing.
    EXPECT_EQ(firstResults, (std::set<std::string>{"lost", "won"}));
}

}  // namespace
}  // namespace hideout::test
