#include "economy/ScoreManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "round/GameManager.h"
#include "support/HeadlessFixture.h"
#include "world/SoundBoard.h"

namespace hideout::test {
namespace {

class ScoreManagerTest : public HeadlessFixture {
protected:
    ScoreManagerTest() {
        PlayerPrefs::SetStore(store.get());
        round = &GameObject::Create("GameManager").AddComponent<GameManager>();
        GameObject& label = GameObject::Create("TokenText");
        text = &label.AddComponent<Text>();
        pop = &label.AddComponent<Animation>();
        pop->AddClip("Pop", 0.3f);
        score = &GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        score->tokenText = text;
        Step();
    }
    ~ScoreManagerTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    GameManager* round = nullptr;
    Text* text = nullptr;
    Animation* pop = nullptr;
    ScoreManager* score = nullptr;
};

TEST_F(ScoreManagerTest, AGainIsStoredAtOnceWhileTheLabelCountsUp) {
    // An empty store shows the starting balance.
    EXPECT_EQ(text->text(), "10");
    EXPECT_EQ(score->tokenTextAnim.Get(), pop);

    // Frames of a tenth of a second: a fifth of the way each, the first inside the call.
    const double frame = 0.1;
    Step(1, frame);
    score->IncrementToken(5);
    std::vector<std::string> shown{text->text()};
    for (int i = 0; i < 5; ++i) {
        // Regression: the store used to change only when the count ended, so a scene load
        // within the half second lost the gain.
        EXPECT_EQ(PlayerPrefs::GetInt("Token", -1), 15) << "stored before the count ends, " << i;
        Step(1, frame);
        shown.push_back(text->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"11", "12", "13", "14", "15", "15"}));
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), 15);
    EXPECT_TRUE(pop->isPlaying());
}

TEST_F(ScoreManagerTest, SpendsGoBelowZeroAndGainsWhileTheRoundIsLostAreDropped) {
    PlayerPrefs::SetInt("Token", 3);
    score->DecrementToken(8);
    StepSeconds(0.7);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), -5);
    EXPECT_EQ(text->text(), "-5");

    round->gameIsOver = true;
    score->IncrementToken(4);
    StepSeconds(0.7);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), -5);

    // Two spends in a row: the second sees the first one's balance at once.
    PlayerPrefs::SetInt("Token", 10);
    score->DecrementToken(6);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), 4);
    score->DecrementToken(4);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), 0);
    StepSeconds(0.7);
    EXPECT_EQ(text->text(), "0");
    PlayerPrefs::SetInt("Token", -5);

    // Two gains close together both land.
    round->gameIsOver = false;
    score->IncrementToken(2);
    Step();
    score->IncrementToken(3);
    StepSeconds(0.7);
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), 0);
    EXPECT_EQ(text->text(), "0");
}

}  // namespace
}  // namespace hideout::test

namespace hideout::test {
namespace {

TEST_F(ScoreManagerTest, CoinsLandingOnTheTotalTickAndASpendCountsDownInSilence) {
    AudioManager& sound = MakeSoundBoard(0.02);
    Step();
    StartCounter ticks(sound.coinTickSound);
    auto count = [&] {
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            ticks.Look();
        }
    };
    // Ten coins over half a second at 60 frames a second: more steps than ticks can be told
    // apart, so they come at most one per gap, but every part of the count is heard.
    score->IncrementToken(10);
    count();
    EXPECT_GE(ticks.starts, 5);
    EXPECT_LE(ticks.starts, 10);
    const int gained = ticks.starts;
    score->DecrementToken(5);
    count();
    EXPECT_EQ(ticks.starts, gained);
}

}  // namespace
}  // namespace hideout::test
