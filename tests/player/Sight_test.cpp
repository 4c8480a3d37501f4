#include "player/Sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "ai/EnemyHider.h"
#include "economy/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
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

// The fan on the floor is what the rays can see: cut at the first wall, never at a character
// (a hider's shadow in the fan would give it away), and whole where nothing stands.
TEST_F(SightTest, TheDrawnFanIsCutAtTheFirstWallAlongEachDirection) {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 12, -8});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>();
    sight->angle = 60.0f;  // rays and the drawn fan out to 48 degrees either side
    sight->light->spotAngle = 96.0f;

    struct Wall {
        Vector3 at;
        Vector3 size;
    };
    struct Case {
        const char* what;
        std::vector<Wall> walls;
        bool hiderAhead;
        // Reach drawn at -40, 0 and +40 degrees from straight ahead (+x is positive).
        float left, ahead, right;
    };
    const float d40 = 1.8f / std::cos(40.0f * Math::Deg2Rad);
    const Case cases[] = {
        {"open floor", {}, false, 6.0f, 6.0f, 6.0f},
        {"a wall across the view", {{{0, 0, 2}, {8, 2, 0.4f}}}, false, d40, 1.8f, d40},
        {"a wall on the right only",
         {{{2, 0, 3}, {0.4f, 2, 6}}},
         false,
         6.0f,
         6.0f,
         1.8f / std::sin(40.0f * Math::Deg2Rad)},
        {"a wall beyond the reach", {{{0, 0, 8}, {8, 2, 0.4f}}}, false, 6.0f, 6.0f, 6.0f},
        {"a hider ahead, then a wall",
         {{{0, 0, 4}, {8, 2, 0.4f}}},
         true,
         3.8f / std::cos(0.7f),
         3.8f,
         3.8f / std::cos(0.7f)},
    };
    sight->gameObject().SetActive(true);
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> placed;
        for (const Wall& w : c.walls) {
            GameObject& wall = GameObject::Create("Wall");
            wall.transform().SetPosition(w.at);
            wall.AddComponent<BoxCollider>().SetSize(w.size);
            placed.push_back(&wall);
        }
        if (c.hiderAhead) placed.push_back(&Hider(Vector3(0.0f, 0.0f, 2.0f)));
        const FramePacket& frame = RenderSystem::Get().PrepareFrame();
        // The farthest vertex drawn along each probe direction.
        auto reach = [&](float degrees) {
            float farthest = 0.0f;
            for (const FramePacket::GroundVertex& v : frame.ground) {
                const float r = std::hypot(v.position.x, v.position.z);
                if (r < 1e-3f) continue;
                const float a = std::atan2(v.position.x, v.position.z) * Math::Rad2Deg;
                if (std::abs(a - degrees) < 0.5f) farthest = std::max(farthest, r);
            }
            return farthest;
        };
        EXPECT_NEAR(reach(-40.0f), c.left, 0.05f);
        EXPECT_NEAR(reach(0.0f), c.ahead, 0.05f);
        EXPECT_NEAR(reach(40.0f), c.right, 0.05f);
        for (GameObject* o : placed) Object::Destroy(o);
        Step();
    }
}

// In the colour-blind-safe mode the fan is striped, so it reads without its colour; the
// setting takes at the next frame.
TEST_F(SightTest, TheColourBlindModeStripesTheFan) {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 12, -8});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>();
    sight->light->spotAngle = 96.0f;
    sight->gameObject().SetActive(true);
    Step();
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    // The distinct opacities of the fan's inner corners at its apex.
    const auto apexOpacities = [] {
        std::set<int> seen;
        for (const FramePacket::GroundVertex& v : RenderSystem::Get().PrepareFrame().ground) {
            if (std::hypot(v.position.x, v.position.z) < 1e-3f) {
                seen.insert(static_cast<int>(std::lround(v.color.a * 1000.0f)));
            }
        }
        return seen.size();
    };
    EXPECT_EQ(apexOpacities(), 1u);
    settings::SetColourBlind(true);
    EXPECT_EQ(apexOpacities(), 2u);
    settings::SetColourBlind(false);
    EXPECT_EQ(apexOpacities(), 1u);
    PlayerPrefs::SetStore(nullptr);
}

TEST_F(SightTest, OnAWaterMapTheSightSitsAboveTheWater) {
    round->isWaterMap = true;
    Start();
    EXPECT_FLOAT_EQ(sight->transform().localPosition().y, 0.6f);
}

}  // namespace
}  // namespace hideout::test
