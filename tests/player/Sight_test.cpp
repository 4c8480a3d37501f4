#include "player/Sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/EnemyHider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// A seeker at the origin looking along +z with its sight (child 1) switched off, as a level
// builds it, and a game manager to report to.
class SightTest : public HeadlessFixture {
protected:
    SightTest() {
        round = &GameObject::Create("GameManager").AddComponent<GameManager>();
        sight = &NewSight();
    }

    static Sight& NewSight() {
        GameObject& seeker = GameObject::Create("Seeker");
        GameObject::Create("Model").transform().SetParent(&seeker.transform(), false);
        GameObject& eye = GameObject::Create("Sight");
        eye.transform().SetParent(&seeker.transform(), false);
        eye.SetActive(false);
        Light& light = eye.AddComponent<Light>(LightType::Spot);
        light.range = 6.0f;
        Sight& sight = eye.AddComponent<Sight>();
        sight.light = &light;
        return sight;
    }

    GameObject& Hider(const Vector3& at) {
        GameObject& o = GameObject::Create("Enemy");
        o.SetTag("Hider");
        o.transform().SetPosition(at);
        o.AddComponent<CapsuleCollider>().SetRadius(0.4f);
        hider = &o.AddComponent<EnemyHider>();
        return o;
    }

    void Start() {
        sight->gameObject().SetActive(true);
        Step();
    }

    // Degrees of each ray from the seeker's forward direction, in child order.
    std::vector<int> RayAngles() const { return RayAngles(*sight); }
    static std::vector<int> RayAngles(const Sight& sight) {
        std::vector<int> angles;
        for (int i = 0; i < sight.transform().childCount(); ++i) {
            const Vector3 f = sight.transform().GetChild(i)->forward();
            angles.push_back(static_cast<int>(std::lround(std::atan2(f.x, f.z) * Math::Rad2Deg)));
        }
        return angles;
    }

    GameManager* round = nullptr;
    Sight* sight = nullptr;
    EnemyHider* hider = nullptr;
};

TEST_F(SightTest, TheFanHasTwoNMinusOneRaysSpreadByAngleOverN) {
    struct Case {
        int rays;
        float angle;
        std::vector<int> expected;
    };
    const Case cases[] = {{1, 60.0f, {0}},
                          {5, 60.0f, {-48, -36, -24, -12, 0, 12, 24, 36, 48}},
                          {2, 90.0f, {-45, 0, 45}}};
    for (const Case& c : cases) {
        Sight& fan = NewSight();
        fan.countOfRays = c.rays;
        fan.angle = c.angle;
        fan.gameObject().SetActive(true);
        Step();
        EXPECT_EQ(RayAngles(fan), c.expected) << c.rays;
        EXPECT_FLOAT_EQ(fan.viewDistance, 6.0f) << "the reach is the light's";
    }
}

TEST_F(SightTest, AHiderInReachIsCaughtUnlessAWallOnTheMaskStandsBetween) {
    Hider(Vector3(0.0f, 0.0f, 4.0f));
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition(Vector3(0.0f, 0.0f, 2.0f));
    wall.SetStatic(true);
    wall.AddComponent<BoxCollider>().SetSize(Vector3(6.0f, 2.0f, 0.4f));
    Start();
    StepSeconds(0.3);
    EXPECT_FALSE(hider->gameIsOver);

    // Off the mask, the wall no longer blocks.
    wall.SetLayer(3);
    sight->mask = LayerMask::Bit(0) | LayerMask::Bit(9);
    StepSeconds(0.1);
    EXPECT_TRUE(hider->gameIsOver);
}

TEST_F(SightTest, BeyondTheReachNothingIsCaughtAndPauseHoldsTheChecks) {
    Hider(Vector3(0.0f, 0.0f, 7.0f));
    Start();
    StepSeconds(0.3);
    EXPECT_FALSE(hider->gameIsOver);
    // The hider walks into reach while the game stands still.
    Time::SetTimeScale(0.0f);
    hider->transform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    StepSeconds(0.3);
    EXPECT_FALSE(hider->gameIsOver);
    Time::SetTimeScale(1.0f);
    StepSeconds(0.1);
    EXPECT_TRUE(hider->gameIsOver);
}

TEST_F(SightTest, ThePlayerInSightIsCaughtOnceHoweverOftenTheRaysHit) {
    GameObject& body = GameObject::Create("Player");
    body.SetTag("Player");
    body.transform().SetPosition(Vector3(0.5f, 0.0f, 3.0f));
    body.AddComponent<CapsuleCollider>().SetRadius(0.4f);
    PlayerController& player = body.AddComponent<PlayerController>();
    Start();
    StepSeconds(1.0);
    EXPECT_TRUE(player.gameIsOver);
    EXPECT_TRUE(round->gameIsOver);
    // Revived: caught again only once the grace is over.
    round->DoRevive();
    StepSeconds(1.5);
    EXPECT_FALSE(player.gameIsOver);
    StepSeconds(1.0);
    EXPECT_TRUE(player.gameIsOver);
}

TEST_F(SightTest, ABoostBeforeTheFirstStartBecomesTheBaseAndOnlyTheReachChanges) {
    sight->viewDistanceUpdate = 11.0f;
    sight->angleUpdate = 120.0f;
    sight->UpdateSignView();
    Start();
    EXPECT_FLOAT_EQ(sight->viewDistance, 11.0f);
    sight->RebaseSignView();
    EXPECT_FLOAT_EQ(sight->viewDistance, 11.0f);
    EXPECT_FLOAT_EQ(sight->light->range, 11.0f);

    // After the start a boost and its end change the reach, not the fan's aim.
    const std::vector<int> fan = RayAngles();
    sight->viewDistanceUpdate = 14.0f;
    sight->UpdateSignView();
    EXPECT_FLOAT_EQ(sight->light->range, 14.0f);
    EXPECT_EQ(RayAngles(), fan);
    sight->RebaseSignView();
    EXPECT_FLOAT_EQ(sight->viewDistance, 11.0f);
}

TEST_F(SightTest, OnAWaterMapTheSightSitsAboveTheWater) {
    round->isWaterMap = true;
    Start();
    EXPECT_FLOAT_EQ(sight->transform().localPosition().y, 0.6f);
}

}  // namespace
}  // namespace hideout::test
