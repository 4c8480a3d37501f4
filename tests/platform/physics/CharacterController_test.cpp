#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace hideout::test {
namespace {

constexpr float kTolerance = 1e-3f;
constexpr float kRadius = 0.5f;
constexpr float kSkin = 0.01f;

/// A mover of radius 0.5 at the origin, and walls 0.2 thick to put around it.
class Mover : public PhysicsFixture {
protected:
    Mover()
        : player(Place("player", {0, 0, 0})), mover(player.AddComponent<CharacterController>()) {}

    /// A wall 0.2 thick whose near face is at x = `face`, running along z.
    BoxCollider& EastWall(float face, const std::string& name = "east") {
        return Wall(name, {face + 0.1f, 0, 0}, {0.2f, 3, 40});
    }
    void MoveTimes(int times, const Vector3& motion) {
        for (int i = 0; i < times; ++i) mover.Move(motion);
    }
    Vector3 at() const { return player.transform().position(); }

    GameObject& player;
    CharacterController& mover;
};

// Where the mover rests against a face at x = 1.
constexpr float kRestX = 1.0f - kRadius - kSkin;

TEST_F(Mover, SlidesAlongAWallKeepingTheMotionAlongIt) {
    EastWall(1.0f);
    Step(1, 0.1);  // the frame's delta the velocity is measured against
    MoveTimes(10, {0.3f, 0.05f, 0.2f});
    EXPECT_NEAR(at().x, kRestX, kTolerance);
    EXPECT_NEAR(at().y, 0.5f, kTolerance);  // height goes through untouched
    EXPECT_NEAR(at().z, 2.0f, kTolerance);
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(mover.velocity().x, 0.0f, kTolerance);
    EXPECT_NEAR(mover.velocity().z, 2.0f, kTolerance);

    // Along a wall turned 45 degrees: the motion across it is lost, the part along it kept.
    GameObject& other = Place("other", {20, 0, 0});
    CharacterController& second = other.AddComponent<CharacterController>();
    Wall("slanted", {22, 0, 0}, {0.2f, 3, 40}, 45);
    for (int i = 0; i < 40; ++i) second.Move({0.25f, 0, 0});
    const Vector3 p = other.transform().position() - Vector3(22, 0, 0);
    const Vector3 normal = glm::normalize(Vector3(-1, 0, 1));  // the wall's face toward it
    EXPECT_NEAR(glm::dot(p, normal), 0.1f + kRadius + kSkin, kTolerance);
    EXPECT_GT(p.z, 3.0f);  // slid well along the wall
}

TEST_F(Mover, StopsInACorner) {
    EastWall(1.0f);
    Wall("north", {0, 0, 1.1f}, {40, 3, 0.2f});
    MoveTimes(10, {0.3f, 0, 0.2f});
    EXPECT_NEAR(at().x, kRestX, kTolerance);
    EXPECT_NEAR(at().z, kRestX, kTolerance);

    // Also when one long move slides it along a slanted wall into the corner it makes with
    // another, far off the straight line of the motion.
    GameObject& other = Place("other", {50, 0, 0});
    CharacterController& second = other.AddComponent<CharacterController>();
    Wall("slanted", {51.5f, 0, 0}, {0.2f, 3, 40}, 45);
    Wall("lid", {50, 0, 1.5f}, {40, 3, 0.2f});
    second.Move({6, 0, 0});
    // Against the lid, and on the slanted wall's face: the corner's point.
    const Vector3 p = other.transform().position();
    EXPECT_NEAR(p.z, 1.4f - kRadius - kSkin, kTolerance);
    EXPECT_NEAR(glm::dot(p - Vector3(51.5f, 0, 0), glm::normalize(Vector3(-1, 0, 1))),
                0.1f + kRadius + kSkin, kTolerance);
}

TEST_F(Mover, NeverPassesAThinWallWhateverTheSpeed) {
    struct Row {
        float radius;
        float speed;  // units per second
        float delta;  // seconds per Move
        float angle;  // degrees off the wall's normal
        int moves;
    };
    const Row rows[] = {
        {0.5f, 15, 1.0f / 3.0f, 0, 10},    {0.5f, 15, 1.0f / 3.0f, 40, 10},
        {0.5f, 15, 1.0f / 3.0f, 80, 10},   {0.2f, 15, 1.0f / 3.0f, 20, 10},
        {0.05f, 15, 1.0f / 3.0f, 0, 10},   {0.5f, 600, 1.0f / 3.0f, 10, 3},
        {0.5f, 15, 1.0f / 60.0f, 30, 200},
    };
    // Long enough that no row slides off its end.
    Wall("east", {2.1f, 0, 0}, {0.2f, 3, 10000});
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "radius " << row.radius << " speed " << row.speed
                                          << " angle " << row.angle);
        player.transform().SetPosition({0, 0, 0});
        mover.radius = row.radius;
        const float a = row.angle * Math::Deg2Rad;
        const float step = row.speed * row.delta;
        MoveTimes(row.moves, {step * std::cos(a), 0, step * std::sin(a)});
        EXPECT_NEAR(at().x, 2.0f - row.radius - kSkin, kTolerance);
    }
}

TEST_F(Mover, WalksThroughAWallSwitchedToATriggerAndIsBlockedOnceItIsSolidAgain) {
    BoxCollider& wall = EastWall(1.0f);
    wall.SetTrigger(true);
    mover.Move({3, 0, 0});
    EXPECT_NEAR(at().x, 3.0f, kTolerance);
    wall.SetTrigger(false);
    mover.Move({-3, 0, 0});
    EXPECT_NEAR(at().x, 1.2f + kRadius + kSkin, kTolerance);

    // Made solid around the mover's centre: it walks on out, and the wall blocks from then on.
    wall.SetTrigger(true);
    player.transform().SetPosition({1.1f, 0, 0});
    wall.SetTrigger(false);
    mover.Move({-0.3f, 0, 0});
    EXPECT_NEAR(at().x, 0.8f, kTolerance);
    mover.Move({0.3f, 0, 0});
    EXPECT_NEAR(at().x, kRestX, kTolerance);
    // Overlapping the wall with its centre outside: pushed back out on its own side.
    player.transform().SetPosition({0.8f, 0, 0});
    mover.Move({0, 0, 0.1f});
    EXPECT_NEAR(at().x, kRestX, kTolerance);
}

TEST_F(Mover, OnlySolidEnabledCollidersOnItsMaskAndNotItsOwnBlockIt) {
    struct Row {
        const char* what;
        std::function<void()> setUp;
        float expectedX;
    };
    const Row rows[] = {
        {"a solid wall", [&] { EastWall(1.0f); }, kRestX},
        {"a wall moved in front of it this frame",
         [&] {
             GameObject& door = Place("door", {20, 0, 0});
             door.AddComponent<BoxCollider>(Vector3(0.2f, 3, 40));
             door.transform().SetPosition({1.1f, 0, 0});
         },
         kRestX},
        {"a pillar",
         [&] {
             Place("pillar", {1.3f, 0, 0}).AddComponent<CapsuleCollider>(0.3f);
         },
         kRestX},
        {"its own colliders",
         [&] {
             // Ahead of its centre, where another's collider would stop it.
             player.AddComponent<BoxCollider>(Vector3(0.4f), Vector3(0.8f, 0, 0));
             player.AddComponent<SphereCollider>(0.3f, Vector3(0.7f, 0, 0.3f));
         },
         2.0f},
        {"a wall off its mask",
         [&] {
             EastWall(1.0f).gameObject().SetLayer(6);
             mover.collisionMask = ~LayerMask::Bit(6);
         },
         2.0f},
        {"a disabled wall", [&] { EastWall(1.0f).SetEnabled(false); }, 2.0f},
        {"a wall on an inactive object", [&] { EastWall(1.0f).gameObject().SetActive(false); },
         2.0f},
        {"a wall waiting for destruction", [&] { Object::Destroy(EastWall(1.0f).gameObject()); },
         2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.setUp();
        mover.Move({2, 0, 0});
        EXPECT_NEAR(at().x, row.expectedX, kTolerance);
        // Clear the arena for the next row.
        GameObject::ForEachObject([&](GameObject& o) {
            if (&o != &player) Object::Destroy(o);
        });
        for (const auto& c : player.components()) {
            if (dynamic_cast<Collider*>(c.get())) Object::Destroy(c.get());
        }
        mover.collisionMask = kAllLayers;
        Step();
        player.transform().SetPosition({0, 0, 0});
    }
}

}  // namespace
}  // namespace hideout::test
