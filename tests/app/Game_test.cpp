#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/app/Application.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalNotifications.h"
#include "scenes/CatalogFile.h"
#include "scenes/LevelFile.h"
#include "support/ChildRun.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/BalanceReport.h"
#include "tools/HeatmapReport.h"
#include "tools/NotificationList.h"

namespace hideout {
namespace {

// The entry scene's loading panel has the level scene active by then.
constexpr int kLevelOpenFrames = 10;

class GameRun : public ::testing::Test {
protected:
    GameRun() {
        options.headless = true;
        options.dataDir = dir;
    }
    ~GameRun() override { Application::Reset(); }
    nlohmann::json Run() {
        std::ostringstream out;
        code = RunGame(options, out, err);
        return out.str().empty() ? nlohmann::json() : nlohmann::json::parse(out.str());
    }
    void Store(const char* key, int value) {
        std::string error;
        auto store = PrefsStore::Open(dir, error);
        ASSERT_TRUE(store) << error;
        store->SetInt(key, value);
    }

    test::TempDir temp{"hideout-game"};
    const std::filesystem::path dir = temp.Path();
    Options options;
    std::ostringstream err;
    int code = -1;
};

TEST_F(GameRun, RunsTheEntrySceneForTheFramesAskedAndReportsAtExit) {
    options.frames = 600;
    options.seed = 1;
    options.json = true;
    const nlohmann::json report = Run();
    EXPECT_EQ(code, 0) << err.str();
    // The entry scene's loading panel has opened the stored level.
    EXPECT_EQ(report["scene"], "Level 1");
    EXPECT_EQ(report["sceneIndex"], 1);
    EXPECT_EQ(report["frames"], 600);
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["label"], "LEVEL 1");
    EXPECT_EQ(report["panel"], "StartPanel");
}

TEST_F(GameRun, TheShopOptionOpensTheShopAsTheLevelOpens) {
    options.frames = 600;
    options.seed = 1;
    options.json = true;
    options.shop = true;
    const nlohmann::json report = Run();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(report["scene"], "Level 1");
    EXPECT_EQ(report["panel"], "SkinsPanel");
}

TEST_F(GameRun, ReportsTheStoredLevelAndResetForgetsItAfterSayingSo) {
    Store("User_Data_CurrentLevel", 7);
    options.frames = 1;
    options.json = true;
    EXPECT_EQ(Run()["level"], 7);
    options.reset = true;
    EXPECT_EQ(Run()["level"], 1);
    // The level, and what the first run's start keeps: the default skin's mark, the analytics
    // instance id and the reminders' flag.
    EXPECT_NE(err.str().find("deletes 5 saved values"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("User_Data_CurrentLevel"), std::string::npos);
    EXPECT_NE(err.str().find("SkinItem0"), std::string::npos);
}

TEST_F(GameRun, TheLevelOptionIsStoredBeforeTheGameStartsAndPastThirtyResumesInSceneTen) {
    const std::pair<int, int> table[] = {{7, 7}, {30, 30}, {31, 10}, {47, 10}};
    // Enough frames for the loading panel to have opened the level.
    options.frames = kLevelOpenFrames;
    options.json = true;
    for (const auto& [level, scene] : table) {
        options.level = level;
        const nlohmann::json report = Run();
        EXPECT_EQ(report["level"], level);
        EXPECT_EQ(report["sceneIndex"], scene);
        EXPECT_EQ(report["scene"], "Level " + std::to_string(scene));
        // The label keeps counting past the last scene.
        EXPECT_EQ(report["label"], "LEVEL " + std::to_string(level));
    }
}

// A display variable that names no server must not leave the game in a window nobody sees
// (the video layer would otherwise move on to a driver that needs no server, and the run
// would never end): it says so and plays the headless run, 600 frames by default.
TEST_F(GameRun, ADisplayThatNamesNoServerIsSaidAndTheRunGoesHeadless) {
    options.headless = false;
    // X, Wayland, and both: each names a server that is not there.
    const std::pair<const char*, const char*> displays[] = {
        {":64999", ""}, {"", "hideout-no-such-wayland"}, {":64999", "hideout-no-such-wayland"}};
    for (const auto& display : displays) {
        // Named copies: a lambda may not capture a structured binding (clang).
        const char* const x11 = display.first;
        const char* const wayland = display.second;
        SCOPED_TRACE(std::string("DISPLAY=") + x11 + " WAYLAND_DISPLAY=" + wayland);
        const test::ChildRun run = test::RunInChild([&](std::ostream& out, std::ostream& e) {
            ::setenv("DISPLAY", x11, 1);
            ::setenv("WAYLAND_DISPLAY", wayland, 1);
            ::unsetenv("SDL_VIDEODRIVER");
            return RunGame(options, out, e);
        });
        if (!run.finished) {
            ADD_FAILURE() << "ran on in an invisible window";
            continue;
        }
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.err.find("hideout: cannot open the window ("), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("); running headless\n"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("Hideout ran 600 frames headless"), std::string::npos) << run.out;
    }
}

TEST_F(GameRun, AStoredLevelOutsideTheRangeIsClampedOnceWithALogLine) {
    struct Case {
        int stored;
        int level;
        int scene;
    };
    const Case cases[] = {{0, 1, 1},        {-7, 1, 1},        {INT32_MIN, 1, 1},
                          {9999, 9999, 10}, {10000, 9999, 10}, {INT32_MAX, 9999, 10}};
    // Enough frames for the loading panel to have opened the level.
    options.frames = kLevelOpenFrames;
    options.json = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Store("User_Data_CurrentLevel", c.stored);
        test::LogCapture log;
        const nlohmann::json report = Run();
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_EQ(report["level"], c.level);
        EXPECT_EQ(report["sceneIndex"], c.scene);
        EXPECT_EQ(report["label"], "LEVEL " + std::to_string(c.level));
        const bool clamped = c.stored != c.level;
        EXPECT_EQ(log.Count("is outside 1..9999; playing level " + std::to_string(c.level)),
                  clamped ? 1 : 0);
        Debug::SetLogEnabled(true);
    }
}

TEST_F(GameRun, ARoleChosenAtTheStartPlaysARoundAndReportsHowItEnded) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath(2), level, error)) << error;
    const double countdown = level.timeToHide;
    const double end = countdown + level.endAfterSeconds;
    const int hiders = static_cast<int>(level.characterSpawns.size());
    for (const char* role : {"seek", "hide"}) {
        SCOPED_TRACE(role);
        options.level = 2;
        options.role = role;
        options.frames = 2000;
        options.json = true;
        options.seed = 7;
        std::ostringstream out;
        code = RunGame(options, out, err);
        ASSERT_EQ(code, 0) << err.str();
        std::istringstream lines(out.str());
        std::string roundLine, exitLine, extra;
        ASSERT_TRUE(std::getline(lines, roundLine));
        ASSERT_TRUE(std::getline(lines, exitLine));
        EXPECT_FALSE(std::getline(lines, extra)) << extra;

        const nlohmann::json round = nlohmann::json::parse(roundLine);
        EXPECT_EQ(round["role"], role);
        EXPECT_EQ(round["level"], 2);
        EXPECT_EQ(round["scene"], "Level 2");
        EXPECT_EQ(round["target"], level.targetCatchEnemy);
        EXPECT_EQ(round["balance"], 10);
        const double seconds = round["seconds"].get<double>();
        const bool won = round["result"] == "won";
        ASSERT_TRUE(won || round["result"] == "lost") << roundLine;
        if (std::string(role) == "seek") {
            // The player stands still and catches whoever wanders into sight: at time-up,
            // after the level's countdown and round, the target decides, unless every hider
            // was caught before it.
            const int catches = round["catches"].get<int>();
            if (seconds < end - 0.1) {
                EXPECT_TRUE(won && catches == hiders) << roundLine;
            } else {
                EXPECT_NEAR(seconds, end, 0.1);
                EXPECT_EQ(won, catches >= level.targetCatchEnemy) << roundLine;
            }
        } else {
            // Standing still the player is found once the seeker is let go, or outlasts it.
            EXPECT_GT(seconds, countdown);
            EXPECT_EQ(won, seconds > end - 0.1) << roundLine;
        }

        const nlohmann::json exit = nlohmann::json::parse(exitLine);
        EXPECT_EQ(exit["panel"], won ? "ClearedPanel" : "EndPanel");
        EXPECT_EQ(exit["result"], round["result"]);
        EXPECT_EQ(exit["seconds"], round["seconds"]);
        EXPECT_EQ(exit["frames"], 2000);
    }
}

// The catch's slow motion comes after the round is decided: a bot caught in Hide reports the
// same round, frame for frame, with reduced motion (no slow motion) as without.
TEST_F(GameRun, TheCatchsSlowMotionLeavesTheBotsLostRoundAsItWas) {
    options.autoplay = true;
    options.role = "hide";
    options.json = true;
    options.level = 1;
    // The first two seeds whose round the bot loses: the beat runs after a catch.
    int lost = 0;
    for (uint32_t seed = 1; seed <= 40 && lost < 2; ++seed) {
        SCOPED_TRACE(seed);
        options.seed = seed;
        std::string round[2];
        for (const int reduced : {0, 1}) {
            Store("Settings_ReducedMotion", reduced);
            std::ostringstream out;
            code = RunGame(options, out, err);
            ASSERT_EQ(code, 0) << err.str();
            std::istringstream lines(out.str());
            ASSERT_TRUE(std::getline(lines, round[reduced]));
            if (nlohmann::json::parse(round[reduced])["result"] != "lost") break;
        }
        if (nlohmann::json::parse(round[0])["result"] != "lost") continue;
        ++lost;
        EXPECT_EQ(round[0], round[1]);
    }
    EXPECT_EQ(lost, 2) << "the bot lost fewer than two rounds of level 1 in 40 seeds";
}

// The lines a run printed, each parsed.
std::vector<nlohmann::json> Lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(GameRun, TheBotPlaysItsRoundsOnACopyOfTheSaveAndTheSameSeedReplaysThem) {
    Store("Token", 40);
    // Every video refused: a lost round cannot be continued, so the bot starts over.
    options.ads = AdsChoice::Decline;
    options.autoplay = true;
    options.rounds = 2;
    options.json = true;
    options.seed = 11;
    options.level = 4;
    std::string first;
    for (int run = 0; run < 2; ++run) {
        std::ostringstream out;
        code = RunGame(options, out, err);
        ASSERT_EQ(code, 0) << err.str();
        if (run == 0) {
            first = out.str();
        } else {
            EXPECT_EQ(out.str(), first);
        }
    }
    const std::vector<nlohmann::json> lines = Lines(first);
    ASSERT_EQ(lines.size(), 3u) << first;
    // With no role asked for the bot alternates, Hide first; a lost round is restarted and
    // a won one goes on to the next level.
    EXPECT_EQ(lines[0]["role"], "hide");
    EXPECT_EQ(lines[1]["role"], "seek");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(lines[i]["result"] == "won" || lines[i]["result"] == "lost") << lines[i];
    }
    EXPECT_EQ(lines[1]["level"], lines[0]["result"] == "won" ? 5 : 4);
    EXPECT_EQ(lines[2]["result"], lines[1]["result"]);

    // The player's own save is as it was.
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("Token", 0), 40);
    EXPECT_EQ(store->GetInt("User_Data_CurrentLevel", 0), 0);
}

TEST_F(GameRun, ABotsWonRoundCountsTheClearedPanelsBonusTripledOrPlainByTheVideo) {
    options.autoplay = true;
    options.role = "hide";
    options.json = true;
    options.level = 7;
    for (const auto& [ads, bonus] :
         {std::pair{AdsChoice::Grant, 30}, std::pair{AdsChoice::Decline, 10}}) {
        SCOPED_TRACE(bonus);
        options.ads = ads;
        // The first seed from 7 on whose round the bot wins: the bonus is paid on won rounds.
        nlohmann::json won;
        for (uint32_t seed = 7; seed < 40 && won.is_null(); ++seed) {
            options.seed = seed;
            std::ostringstream out;
            code = RunGame(options, out, err);
            ASSERT_EQ(code, 0) << err.str();
            const nlohmann::json round = Lines(out.str()).front();
            if (round["result"] == "won") won = round;
        }
        ASSERT_FALSE(won.is_null()) << "the bot won no round of level 7 in 33 seeds";
        // Freed hiders and the arena's coins pay on top, as many as the bot picks up; that the
        // bonus is paid once is the reward panel's own test.
        EXPECT_GE(won["coins"].get<int>(), bonus) << won;
        EXPECT_EQ(won["level"], 7) << "told before Next moves on";
    }
}

// Regression: every launch opened on an interstitial over the loading bar, and the bot met
// one at nearly every level. A fresh install now sees none until it has finished a round, the
// first level of a run none at all, and later ones at most one in three level starts.
TEST_F(GameRun, InterstitialsArePacedWhileTheVideosStillPay) {
    options.json = true;
    options.frames = 400;
    EXPECT_EQ(Run()["ads"]["interstitials"], 0);
    ASSERT_EQ(code, 0) << err.str();

    // A player who has finished a round, opening the game again.
    Store(LocalAds::kCompletedPlaysKey, 1);
    EXPECT_EQ(Run()["ads"]["interstitials"], 0);

    options.frames.reset();
    options.autoplay = true;
    options.rounds = 9;
    options.ads = AdsChoice::Grant;
    options.seed = 3;
    std::ostringstream out;
    ASSERT_EQ(RunGame(options, out, err), 0) << err.str();
    const std::vector<nlohmann::json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 10u) << out.str();
    const nlohmann::json& ads = lines.back()["ads"];
    EXPECT_LE(ads["interstitials"], 3) << ads;
    EXPECT_GT(ads["paced"], 0) << ads;
    EXPECT_GT(ads["granted"], 0) << ads;
}

// The bot takes the videos a player would (the currency button, a boost, the lose panel's
// continue offer); whether they pay is the --ads choice alone.
TEST_F(GameRun, TheBotsVideosPayOnlyWhenTheAdsGrantThem) {
    options.autoplay = true;
    // One role: playing both in turn, the bot starts a lost round over instead of continuing.
    options.role = "hide";
    options.rounds = 2;
    options.json = true;
    options.level = 4;
    // A seed whose first round the bot loses (so it has a lost round to continue), found
    // rather than written down: balance work moves which seeds those are.
    options.ads = AdsChoice::Grant;
    bool found = false;
    for (uint32_t seed = 11; seed < 60 && !found; ++seed) {
        options.seed = seed;
        std::ostringstream out;
        ASSERT_EQ(RunGame(options, out, err), 0) << err.str();
        found = Lines(out.str()).front()["result"] == "lost";
    }
    ASSERT_TRUE(found);
    std::map<std::string, std::vector<nlohmann::json>> runs;
    for (const auto& [name, choice] :
         {std::pair{"grant", AdsChoice::Grant}, std::pair{"decline", AdsChoice::Decline},
          std::pair{"unavailable", AdsChoice::Unavailable}}) {
        SCOPED_TRACE(name);
        options.ads = choice;
        std::ostringstream out;
        code = RunGame(options, out, err);
        ASSERT_EQ(code, 0) << err.str();
        runs[name] = Lines(out.str());
        ASSERT_EQ(runs[name].size(), 3u) << out.str();
        const nlohmann::json& ads = runs[name].back()["ads"];
        EXPECT_GT(ads["rewarded"], 0);
        EXPECT_EQ(ads["granted"] > 0, choice == AdsChoice::Grant) << ads;
    }
    // The first round is lost; granted, the bot continues it in the same role rather than
    // starting over.
    const std::vector<nlohmann::json>& grant = runs["grant"];
    ASSERT_EQ(grant[0]["result"], "lost");
    EXPECT_EQ(grant[1]["role"], grant[0]["role"]);
    EXPECT_GE(grant.back()["ads"]["granted"], 2);
    // Refused videos pay nothing: each round adds at most the coins it picked up (the bot may
    // spend some in the shop before its role).
    for (const char* name : {"decline", "unavailable"}) {
        int balance = 10;
        for (int i = 0; i < 2; ++i) {
            const nlohmann::json& line = runs[name][i];
            balance += line["coins"].get<int>();
            EXPECT_LE(line["balance"], balance) << name << " " << line;
            EXPECT_GE(line["balance"], 0) << name << " " << line;
            balance = line["balance"].get<int>();
        }
    }
}

TEST_F(GameRun, ABotRunThatStopsShortOfItsRoundsExitsOneSayingHowFarItGot) {
    options.autoplay = true;
    options.rounds = 2;
    options.seed = 11;
    options.level = 4;
    options.json = true;
    // A second of play: no round is decided before the hiding countdown is out.
    options.frames = 60;
    std::ostringstream out;
    code = RunGame(options, out, err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "hideout: the bot decided 0 of 2 rounds within 60 frames\n");
    const std::vector<nlohmann::json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 1u) << out.str();
    EXPECT_EQ(lines[0]["result"], "none");
}

// Every level, both roles, played by the bot to a decided result.
class EveryLevel : public GameRun, public ::testing::WithParamInterface<int> {};

// At either skill: a novice's late and wobbly steering must not leave it stuck for good.
TEST_P(EveryLevel, TheBotPlaysBothRolesToAResult) {
    for (const auto& [skill, role] :
         {std::pair{BotSkill::Skilled, "hide"}, std::pair{BotSkill::Skilled, "seek"},
          std::pair{BotSkill::Novice, "hide"}, std::pair{BotSkill::Novice, "seek"}}) {
        SCOPED_TRACE(std::string(SkillName(skill)) + " " + role);
        options.autoplay = true;
        options.skill = skill;
        options.role = role;
        options.level = GetParam();
        options.seed = 7;
        options.json = true;
        std::ostringstream out;
        code = RunGame(options, out, err);
        ASSERT_EQ(code, 0) << err.str();
        const std::vector<nlohmann::json> lines = Lines(out.str());
        ASSERT_EQ(lines.size(), 2u) << out.str();
        EXPECT_EQ(lines[0]["role"], role);
        EXPECT_TRUE(lines[0]["result"] == "won" || lines[0]["result"] == "lost") << lines[0];
        EXPECT_EQ(lines[0]["level"], GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 31));

TEST_F(GameRun, WithoutARoleTheExitLineSaysNoRoundWasPlayed) {
    options.frames = 5;
    options.json = true;
    const nlohmann::json report = Run();
    EXPECT_EQ(report["role"], "none");
    EXPECT_EQ(report["result"], "none");
    EXPECT_EQ(report["seconds"], 0.0);
}

// Another process in the middle of its own write, for as long as this object lives.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldWriteLock() {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

private:
    sqlite3* _db = nullptr;
};

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(GameRun, SavesThatFailDuringALevelReachThePlayerAndTheExitStatus) {
    Store("Token", 25);
    const std::string file = (dir / "prefs.sqlite3").string();
    nlohmann::json report;
    {
        HeldWriteLock lock(dir / "prefs.sqlite3");
        // The stored level, the default skin's mark at the start, then the first-play flag
        // when the role is pressed inside the level, where the round controller has switched
        // the diagnostic log off.
        options.level = 3;
        options.role = "seek";
        options.frames = 120;
        options.json = true;
        options.seed = 1;
        report = Run();
        EXPECT_FALSE(Debug::IsLogEnabled()) << "the level switches the log off";
    }
    Debug::SetLogEnabled(true);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(report["level"], 3) << "play went on from memory";
    EXPECT_EQ(report["label"], "LEVEL 3");
    EXPECT_EQ(report["notice"], "PROGRESS NOT SAVED");
    EXPECT_EQ(report["saved"], false);
    const std::vector<std::string> lines = SplitLines(err.str());
    ASSERT_EQ(lines.size(), 2u) << err.str();
    EXPECT_EQ(lines[0], "hideout: progress not saved: cannot write '" + file +
                            "': database is locked; playing on from memory");
    EXPECT_EQ(lines[1],
              "hideout: progress not saved: lost 5 changes that could not be written (cannot "
              "write '" +
                  file + "': database is locked)");

    // Nothing half-written: the file holds what it held.
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"Token"});
}

// The shipped levels copied into the test's own data dir, some of them then broken.
class BrokenLevels : public GameRun {
protected:
    BrokenLevels() {
        const std::filesystem::path shipped = std::filesystem::path(LevelFilePath(1)).parent_path();
        std::filesystem::create_directories(dir / "levels");
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            std::filesystem::copy(entry.path(), dir / "levels" / entry.path().filename());
        }
        std::filesystem::copy(CatalogFilePath(), dir / "catalog.json");
        ::setenv("HIDEOUT_DATA_DIR", dir.c_str(), 1);
    }
    ~BrokenLevels() override { ::unsetenv("HIDEOUT_DATA_DIR"); }
    void Break(int level) { std::ofstream(LevelFilePath(level)) << "{\"name\": \"half\",\n"; }
};

TEST_F(BrokenLevels, ABrokenLevelIsSaidAndTheNearestLevelThatLoadsIsPlayedInstead) {
    Break(5);
    Store("User_Data_CurrentLevel", 5);
    options.frames = 10;
    options.json = true;
    test::LogCapture log;
    // As a previous level's round controller leaves it: the refusal is heard all the same.
    Debug::SetLogEnabled(false);
    const nlohmann::json report = Run();
    Debug::SetLogEnabled(true);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(report["sceneIndex"], 4);
    EXPECT_EQ(report["panel"], "StartPanel");
    EXPECT_EQ(report["notice"], "LEVEL 5 WOULD NOT LOAD: PLAYING LEVEL 4");
    EXPECT_EQ(log.Count(LevelFilePath(5) + ":2:1: "), 1);
    EXPECT_EQ(log.Count("level 5 could not be loaded; playing level 4 instead"), 1);
    // The player's place is kept for when the file is mended.
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("User_Data_CurrentLevel", 0), 5);
}

TEST_F(BrokenLevels, FallingBackSkipsOtherBrokenLevelsAndTheBotPlaysTheOneThatLoads) {
    for (int level : {1, 2, 3, 4}) Break(level);
    options.level = 3;
    options.autoplay = true;
    options.role = "hide";
    options.seed = 7;
    options.json = true;
    test::LogCapture log;
    std::ostringstream out;
    code = RunGame(options, out, err);
    EXPECT_EQ(code, 0) << err.str();
    const std::vector<nlohmann::json> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0]["scene"], "Level 5");
    EXPECT_TRUE(lines[0]["result"] == "won" || lines[0]["result"] == "lost") << lines[0];
}

TEST_F(BrokenLevels, WhenNoLevelLoadsTheRunStopsWithExitOne) {
    for (int level = 1; level <= kLevelCount; ++level) Break(level);
    options.frames = 100;
    options.json = true;
    test::LogCapture log;
    const nlohmann::json report = Run();
    EXPECT_EQ(code, 1);
    EXPECT_LT(report["frames"].get<int>(), 100);
    EXPECT_EQ(log.Count("no level could be loaded; stopping"), 1);
}

TEST_F(BrokenLevels, ABrokenCatalogueStopsTheStartWithOneLineAndTouchesNoSave) {
    Store("User_Data_UsedSkin", 3);
    std::ofstream(dir / "catalog.json") << "{\"skins\": []}";
    options.frames = 10;
    options.json = true;
    EXPECT_TRUE(Run().is_null()) << "no scene was built";
    EXPECT_EQ(code, 1);
    const std::string expected = (dir / "catalog.json").string() + ":1:1";
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("hideout: " + expected, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"User_Data_UsedSkin"});
}

TEST(GameOnAFullDisk, WarnsThatProgressIsNotSavedPlaysOnAndExitsNonZero) {
    test::FullDisk disk;
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    {
        std::string error;
        auto store = PrefsStore::Open(disk.Data(), error);
        ASSERT_TRUE(store) << error;
        store->SetInt("User_Data_CurrentLevel", 6);
    }
    disk.Fill();
    Options options;
    options.headless = true;
    options.dataDir = disk.Data();
    // The role's press writes the first-play flag inside the level; two seconds of play,
    // with the store's timed retries failing on the way.
    options.role = "hide";
    options.frames = 120;
    options.json = true;
    std::ostringstream out, err;
    const int code = RunGame(options, out, err);
    Application::Reset();
    Debug::SetLogEnabled(true);
    EXPECT_EQ(code, 1);
    const nlohmann::json report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["level"], 6) << "the saved level is still played";
    EXPECT_EQ(report["notice"], "PROGRESS NOT SAVED");
    const std::vector<std::string> lines = SplitLines(err.str());
    ASSERT_EQ(lines.size(), 2u) << err.str();
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("hideout: progress not saved: ", 0), 0u) << line;
        EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
    }
}

TEST_F(GameRun, AnUnusableDataDirectoryIsOneErrorLineAndExitOne) {
    // A newline in the path is written escaped, so the error stays one line.
    for (const char* name : {"file", "new\nline"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name) << "x";
        options.dataDir = dir / name / "sub";
        options.frames = 1;
        err.str("");
        EXPECT_EQ(Run(), nlohmann::json());
        EXPECT_EQ(code, 1);
        const std::string e = err.str();
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
    }
}

// Every line of the run's analytics file, each checked to be JSON.
std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        EXPECT_FALSE(lines.back().is_discarded()) << line;
    }
    return lines;
}

// The "event" lines (the analytics service's), as name and parameters.
std::vector<nlohmann::json> Events(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> events;
    for (const nlohmann::json& line : AnalyticsLines(dir)) {
        if (line["kind"] == "event") events.push_back({line["name"], line["params"]});
    }
    return events;
}

TEST_F(GameRun, ARoundPlayedByHandIsRecordedAndTheFirstRunSchedulesTheReminders) {
    options.level = 2;
    options.role = "hide";
    options.frames = 2000;
    options.seed = 7;
    options.json = true;
    std::ostringstream out;
    code = RunGame(options, out, err);
    ASSERT_EQ(code, 0) << err.str();
    std::vector<nlohmann::json> expected{{"firstplay", {{"typegame", "hide"}}}};
    if (Lines(out.str()).front()["result"] == "lost") {
        expected.push_back({"faillv", {{"typegame", "hide"}, {"level", "2"}}});
    }
    EXPECT_EQ(Events(dir), expected);
    // The app-event logger's copy of each, with the level to sum.
    int appEvents = 0;
    for (const nlohmann::json& line : AnalyticsLines(dir)) {
        if (line["kind"] != "app_event") continue;
        EXPECT_EQ(line["valueToSum"], 2.0);
        ++appEvents;
    }
    EXPECT_EQ(appEvents, static_cast<int>(expected.size()));

    std::ostringstream listed, listErr;
    ASSERT_EQ(ListNotifications(dir, true, listed, listErr), 0) << listErr.str();
    const std::vector<nlohmann::json> reminders = Lines(listed.str());
    ASSERT_EQ(reminders.size(), 5u) << listed.str();
    EXPECT_EQ(reminders[0]["body"], "Let\u2019s catch me if u can");
    EXPECT_EQ(reminders[0]["channel"], "main_channel");
    EXPECT_EQ(reminders[0]["title"], "Hideout");

    // A second run adds its round and no reminder.
    code = RunGame(options, out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_EQ(Events(dir).at(expected.size())[0], "playgame");
    listed.str("");
    ListNotifications(dir, true, listed, listErr);
    EXPECT_EQ(Lines(listed.str()).size(), 5u);
}

TEST_F(GameRun, TheOptionTheSwitchAndTheBotEachLeaveTheAnalyticsFileUnwritten) {
    struct Case {
        const char* what;
        bool noAnalytics;
        bool switchedOff;
        bool autoplay;
    };
    for (const Case& c : {Case{"--no-analytics", true, false, false},
                          Case{"the start panel's switch", false, true, false},
                          Case{"the bot", false, false, true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        if (c.switchedOff) Store("SharePlayStatistics", 0);
        options.noAnalytics = c.noAnalytics;
        options.autoplay = c.autoplay;
        options.level = 2;
        options.role = "seek";
        options.seed = 3;
        options.frames = c.autoplay ? std::optional<int64_t>() : 2000;
        std::ostringstream out;
        code = RunGame(options, out, err);
        ASSERT_EQ(code, 0) << err.str();
        EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
        std::string error;
        auto store = PrefsStore::Open(dir, error);
        ASSERT_TRUE(store) << error;
        EXPECT_FALSE(store->HasKey("Analytics_InstanceIdHigh"));
        // The bot's reminders live on its copy of the save only.
        std::ostringstream listed, listErr;
        ListNotifications(dir, false, listed, listErr);
        if (c.autoplay) {
            EXPECT_EQ(listed.str(), "no notifications scheduled\n");
            EXPECT_FALSE(store->HasKey("Global_Data_IsSetupNotification"));
        }
    }
}

// The first-run flag promised five reminders; a table that went without it must not leave
// the player with none and no word about it.
TEST_F(GameRun, RemindersWhoseTableWentAreScheduledAgainWithOneLine) {
    options.frames = 5;
    options.json = true;
    // What is done to the table behind the game's back, and what the next start says of it.
    for (const auto& [change, heard] : std::vector<std::pair<const char*, const char*>>{
             {"DROP TABLE notifications", "the notifications table was missing"},
             {"DROP TABLE notifications; CREATE TABLE notifications(id INTEGER)",
              "is not the game's"}}) {
        SCOPED_TRACE(change);
        std::filesystem::remove_all(dir);
        Run();
        ASSERT_EQ(code, 0) << err.str();
        sqlite3* db = nullptr;
        sqlite3_open((dir / "prefs.sqlite3").c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        err.str("");
        Run();
        ASSERT_EQ(code, 0) << err.str();
        const std::string said = err.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(heard), std::string::npos) << said;
        EXPECT_NE(said.find("scheduling the reminders again"), std::string::npos) << said;
        std::ostringstream listed, listErr;
        ASSERT_EQ(ListNotifications(dir, true, listed, listErr), 0) << listErr.str();
        EXPECT_EQ(Lines(listed.str()).size(), 5u) << listed.str();
        // Once scheduled again, the next run has nothing to say.
        err.str("");
        Run();
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(GameRun, TheListingKeepsEachNotificationOnOneLineWhateverItsBodyHolds) {
    {
        std::string error;
        auto prefs = PrefsStore::Open(dir, error);
        ASSERT_TRUE(prefs) << error;
        auto service = LocalNotifications::Open(dir, error);
        for (const char* body : {"two\nlines", "a\ttab", "plain"}) {
            GameNotification n;
            n.title = "Hideout";
            n.body = body;
            n.group = "main_channel";
            n.deliveryTime = {2030, 1, 1, 20, 0, 0};
            ASSERT_TRUE(service->ScheduleNotification(n));
        }
    }
    std::ostringstream listed, listErr;
    ASSERT_EQ(ListNotifications(dir, false, listed, listErr), 0) << listErr.str();
    EXPECT_EQ(listed.str(),
              "2030-01-01T20:00:00\tmain_channel\tHideout\ttwo\\x0alines\n"
              "2030-01-01T20:00:00\tmain_channel\tHideout\ta\\x09tab\n"
              "2030-01-01T20:00:00\tmain_channel\tHideout\tplain\n");
}

TEST_F(GameRun, ListingAFileThatIsNoStoreIsOneErrorLineAndLeavesItAlone) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.sqlite3") << "garbage";
    std::ostringstream listed, listErr;
    EXPECT_EQ(ListNotifications(dir, false, listed, listErr), 1);
    EXPECT_EQ(listed.str(), "");
    const std::string line = listErr.str();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.rfind("hideout: cannot read the notifications", 0), 0u) << line;
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.sqlite3"), 7u);
}

// Opening a FIFO waits for its other end, so each of these hung the game for ever; a device
// fed it for ever. Every file the game opens is looked at first: the command says so in one
// line and leaves the thing alone. Each runs in a child with a deadline, so a hang fails.
TEST_F(GameRun, AFifoWhereTheGameOpensAFileIsOneLineAndNoHang) {
    struct Case {
        const char* what;
        const char* name;
        std::function<int(Options&, std::ostream&, std::ostream&)> run;
        int code;
    };
    const auto game = [](Options& o, std::ostream& out, std::ostream& err) {
        return RunGame(o, out, err);
    };
    const Case cases[] = {
        {"the store, by the game", "prefs.sqlite3", game, 1},
        {"the store's log", "prefs.sqlite3-wal", game, 1},
        {"the store, by --notifications", "prefs.sqlite3",
         [](Options& o, std::ostream& out, std::ostream& err) {
             return ListNotifications(*o.dataDir, false, out, err);
         },
         1},
        {"the analytics file", "analytics.jsonl",
         [](Options& o, std::ostream& out, std::ostream& err) {
             // A role pressed sends the round's first event.
             o.role = "hide";
             o.frames = 60;
             return RunGame(o, out, err);
         },
         0},
        {"--replay", "run.txt",
         [](Options& o, std::ostream& out, std::ostream& err) {
             o.replay = *o.dataDir / "run.txt";
             return RunGame(o, out, err);
         },
         1},
        {"--record", "run.txt",
         [](Options& o, std::ostream& out, std::ostream& err) {
             o.record = *o.dataDir / "run.txt";
             return RunGame(o, out, err);
         },
         1},
        {"--heatmap --out", "map.png",
         [](Options& o, std::ostream& out, std::ostream& err) {
             o.heatmap = 1;
             o.seeds = 1;
             o.out = *o.dataDir / "map.png";
             return RunHeatmap(o, out, err);
         },
         1},
        {"--balance --out", "chart.svg",
         [](Options& o, std::ostream& out, std::ostream& err) {
             o.balance = true;
             o.lastLevel = 1;
             o.seeds = 1;
             o.out = *o.dataDir / "chart.svg";
             return RunBalance(o, out, err, false);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::filesystem::path fifo = dir / c.name;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Options o = options;
        o.frames = 1;
        const test::ChildRun run =
            test::RunInChild([&](std::ostream& out, std::ostream& e) { return c.run(o, out, e); });
        if (!run.finished) {
            ADD_FAILURE() << "hung on the FIFO, or died";
            continue;
        }
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(run.out.find("heat map in"), std::string::npos) << run.out;
        if (c.code != 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find(fifo.native()), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(": not a regular file (a FIFO)"), std::string::npos) << run.err;
        }
        EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "left as it was";
    }
}

}  // namespace
}  // namespace hideout
