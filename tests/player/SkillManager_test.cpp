/*
 * Taps the boost buttons of a small headless scene and checks what a rewarded video gives the
 * player. The fixture builds the ad, round, player and skill objects; a test then requests a
 * boost, ends the video through the recording ad service, and reads the used flags, the buttons
 * and the player's timers. FinishRewarded answers the request made just before it, so the two
 * calls have to alternate.
 */
#include "player/SkillManager.h"

#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "services/ads/RZAdsControll.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

class SkillManagerTest : public HeadlessFixture {
protected:
    SkillManagerTest() {
        GameObject::Create("Ads").AddComponent<RZAdsControll>();
        GameObject::Create("Round").AddComponent<GameManager>();
        GameObject& body = GameObject::Create("Player");
        body.AddComponent<Animator>();
        player = &body.AddComponent<PlayerController>();
        skills = &GameObject::Create("Skills").AddComponent<SkillManager>();
        skills->btnUpdateSpeed = &GameObject::Create("Speed");
        skills->btnUpdateVision = &GameObject::Create("Vision");
        skills->btnUpdateIgnoredWall = &GameObject::Create("IgnoredWall");
        Step();
        // Cleared after the first frame, so the list holds only requests made by the test itself;
        // the vision and wall test compares it whole.
        services.ads->calls.clear();
    }

    RecordingServices services;
    PlayerController* player = nullptr;
    SkillManager* skills = nullptr;
};

TEST_F(SkillManagerTest, ThePaidSpeedBoostGrantsOnlyWhenTheVideoIsWatched) {
    enum class Video { Watched, Skipped, NoneReady };
    // Watched comes last because a grant sticks: it would leave the speed at 8 and the button
    // hidden, and the two refusals expect 5 and a visible button.
    for (const Video video : {Video::Skipped, Video::NoneReady, Video::Watched}) {
        SCOPED_TRACE(static_cast<int>(video));
        services.ads->rewardedReady = video != Video::NoneReady;
        skills->UseUpdateSpeed();
        EXPECT_EQ(services.ads->calls.back(), "Rewarded:UpdateSpeed");
        // With no video ready the request fails at once, so there is nothing to finish and time
        // must already run at 1.
        if (video != Video::NoneReady) {
            EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the game waits for the video";
            services.ads->FinishRewarded(video == Video::Watched);
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        const bool granted = video == Video::Watched;
        EXPECT_EQ(skills->isUsedSpeedItem, granted);
        EXPECT_EQ(skills->btnUpdateSpeed->activeSelf(), !granted);
        EXPECT_FLOAT_EQ(player->movementSpeed, granted ? 8.0f : 5.0f);
        EXPECT_FLOAT_EQ(player->timeSpeed, granted ? 15.0f : 0.0f);
    }
    // Paid once, it is not offered again in this scene.
    skills->ShowSpeed();
    EXPECT_FALSE(skills->btnUpdateSpeed->activeSelf());
}

TEST_F(SkillManagerTest, VisionAndWallBoostsUseTheirOwnPlacementsAndGrants) {
    services.ads->rewardedReady = true;
    skills->UseUpdateVision();
    services.ads->FinishRewarded(true);
    skills->UseIgnoredWall();
    services.ads->FinishRewarded(true);
    EXPECT_EQ(services.ads->calls,
              (std::vector<std::string>{"Rewarded:UpdateVision", "Rewarded:UpdateIgnoredWall"}));
    EXPECT_TRUE(skills->isUsedVisionItem);
    EXPECT_FALSE(skills->btnUpdateVision->activeSelf());
    EXPECT_FLOAT_EQ(player->timeVision, 15.0f);

    // The walk through walls waits for the role.
    EXPECT_TRUE(skills->isUsedIgnoredWall);
    EXPECT_FALSE(skills->btnUpdateIgnoredWall->activeSelf());
    EXPECT_FLOAT_EQ(player->timeIgnoredWall, 0.0f);
    player->StartHide();
    EXPECT_FLOAT_EQ(player->timeIgnoredWall, 15.0f);
}

}  // namespace
}  // namespace hideout::test
