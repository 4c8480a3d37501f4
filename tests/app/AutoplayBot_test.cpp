#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/EnemySeeker.h"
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

}  // namespace
}  // namespace hideout::test
