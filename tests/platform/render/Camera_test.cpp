/*
 * Checks camera projection, the choice of main camera, and how a brain moves one real camera
 * between virtual shots. The projection tests place a camera by hand and compare screen points
 * with worked values. The brain tests create shots on objects of their own, step the game, then
 * read the pose from the real camera, so they cover the whole path from shot to picture. Screen
 * size is shared by all of them, and the brain tests count on the 540 by 960 default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// Tolerance as a fraction of the screen size: 5.4 pixels across a width of 540 and 9.6 up a height
// of 960.
constexpr float kViewportPixel = 0.01f;

// Screen is process-wide: every test leaves it phone-shaped again.
class RenderCamera : public HeadlessFixture {
protected:
    ~RenderCamera() override { Screen::SetSize(540, 960); }

    // Passing false for the last argument leaves the object without the tag, which the main camera
    // test uses to show that a camera alone is not enough.
    Camera& MakeCamera(const Vector3& position, const Vector3& euler, bool tagged = true) {
        GameObject& o = GameObject::Create("Camera");
        if (tagged) o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
};

TEST_F(RenderCamera, WorldToScreenPointPutsKnownPointsWhereThePerspectiveSays) {
    struct Case {
        const char* what;
        int width, height;
        Vector3 cameraAt, cameraEuler, world;
        Vector3 screen;
    };
    // A 60 degree view: at 10 units ahead, the top edge is 10 * tan(30) = 5.7735 up and the
    // right edge that times the aspect to the side.
    const float edge = 5.773503f;
    // Two rows worth tracing: the camera turned to +x sees its point half way to the right edge,
    // so x is 270 + 135 = 405. From 20 units up the top edge is twice as far out as at 10, so the
    // same offset reaches only half way and y is 480 + 240 = 720.
    const Case cases[] = {
        {"ahead is the centre", 540, 960, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {270, 480, 10}},
        {"top edge", 540, 960, {0, 0, 0}, {0, 0, 0}, {0, edge, 10}, {270, 960, 10}},
        {"right edge", 540, 960, {0, 0, 0}, {0, 0, 0}, {edge * 0.5625f, 0, 10}, {540, 480, 10}},
        {"bottom-left corner",
         540,
         960,
         {0, 0, 0},
         {0, 0, 0},
         {-edge * 0.5625f, -edge, 10},
         {0, 0, 10}},
        {"landscape screen", 1000, 500, {0, 0, 0}, {0, 0, 0}, {edge * 2, 0, 10}, {1000, 250, 10}},
        {"camera turned to +x: its right is -z",
         540,
         960,
         {0, 0, -10},
         {0, 90, 0},
         {10, 0, -10 - edge * 0.5625f * 0.5f},
         {405, 480, 10}},
        {"looking straight down, screen up is world +z",
         540,
         960,
         {0, 20, 0},
         {90, 0, 0},
         {0, 0, edge},
         {270, 720, 20}},
        {"behind the camera has a negative depth",
         540,
         960,
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, -4},
         {270, 480, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is set before projecting because the aspect follows the screen: at 1000 by 500
        // it is 2, which puts the right edge at twice the top edge's distance.
        Screen::SetSize(c.width, c.height);
        Camera& camera = MakeCamera(c.cameraAt, c.cameraEuler);
        const Vector3 s = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
        // For a point behind the camera only the sign and size of the depth are checked, not where
        // it lands on the screen.
        if (c.screen.z > 0) {
            EXPECT_NEAR(s.x, c.screen.x, kViewportPixel * c.width);
            EXPECT_NEAR(s.y, c.screen.y, kViewportPixel * c.height);
        }
        Object::Destroy(camera.gameObject());
        Step();
    }
}

// The screen point keeps the distance ahead of the camera in z, and that is what lets the way back
// find a single world point. The camera is both pitched and yawed, so a mix-up of axes would show.
TEST_F(RenderCamera, ScreenToWorldPointUndoesWorldToScreenPoint) {
    Camera& camera = MakeCamera({3, 12, -7}, {55, 20, 0});
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(4, 1, 2), Vector3(-3, 0, 6)}) {
        const Vector3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world));
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
    }
}

TEST_F(RenderCamera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = MakeCamera({}, {}, false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({}, {});
    Camera& second = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), &first);
    // A disabled component and an inactive object each take a camera out of the running, so the
    // choice falls to the second camera and then to none. Enabling the first again is enough to
    // bring it back.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    (void)untagged;
}

// Puts the real camera and its brain on one object, while each shot gets a separate object. The
// two pointers are borrowed from that object, so a test must not destroy it and go on using them.
class RenderCameraBrain : public HeadlessFixture {
protected:
    RenderCameraBrain() {
        GameObject& o = GameObject::Create("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        brain = &o.AddComponent<CameraBrain>();
    }

    VirtualCamera& Shot(int priority, const Vector3& at = Vector3(0.0f)) {
        GameObject& o = GameObject::Create("Shot");
        o.transform().SetPosition(at);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        // Setting a priority also makes the shot the newest among equals, so shots made in a row
        // still rank in the order they were made.
        v.SetPriority(priority);
        return v;
    }
    Vector3 cameraAt() const { return camera->transform().position(); }
    // A shot that follows and looks at `target` from above and behind, kept on the arena
    // `min`..`max`.
    VirtualCamera& ArenaShot(GameObject& target, const Vector2& min, const Vector2& max) {
        VirtualCamera& shot = Shot(20);
        shot.follow = Ref<Transform>(target.transform());
        shot.lookAt = Ref<Transform>(target.transform());
        // The depth is measured along z on the ground, and the two corners hold x and z limits.
        // Tests may change these fields after the call, and the next step picks the new values up.
        shot.groundDepth = 11.0f;
        shot.confineToGround = true;
        shot.groundMin = min;
        shot.groundMax = max;
        return shot;
    }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// Each row makes its shots, lets the brain settle on one, applies a single change to the subject
// and checks which shot is shown a step later. Ties fall to the shot that was most recently
// enabled or given a priority, even if the priority it is given is the one it already had.
TEST_F(RenderCameraBrain, ShowsTheHighestPriorityAndTheNewestOfEquals) {
    enum class Then { Nothing, Reprioritise, Disable, Reenable };
    struct Case {
        const char* what;
        std::vector<int> priorities;  // shots made in this order
        Then then;
        int subject;
        int newPriority;
        int expected;  // index of the shot shown, -1 for none
    };
    const Case cases[] = {
        {"highest wins whatever the order", {5, 20, 10}, Then::Nothing, 0, 0, 1},
        {"a tie goes to the one enabled last", {10, 10, 10}, Then::Nothing, 0, 0, 2},
        {"giving a priority makes it the newest", {10, 10}, Then::Reprioritise, 0, 10, 0},
        {"raising a priority takes over", {10, 20}, Then::Reprioritise, 0, 30, 0},
        {"lowering the shown one hands over", {10, 20}, Then::Reprioritise, 1, 5, 0},
        {"disabling the shown one switches", {10, 30, 20}, Then::Disable, 1, 0, 2},
        {"disabling the only one leaves none", {10}, Then::Disable, 0, 0, -1},
        {"re-enabling makes it the newest of equals", {10, 10}, Then::Reenable, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<VirtualCamera*> shots;
        for (int p : c.priorities) shots.push_back(&Shot(p));
        Step();
        VirtualCamera& subject = *shots[static_cast<size_t>(c.subject)];
        switch (c.then) {
            case Then::Nothing:
                break;
            case Then::Reprioritise:
                subject.SetPriority(c.newPriority);
                break;
            case Then::Disable:
                subject.SetEnabled(false);
                break;
            case Then::Reenable:
                subject.SetEnabled(false);
                // A step with the shot switched off makes the brain work through its absence
                // before it returns.
                Step();
                subject.SetEnabled(true);
                break;
        }
        Step();
        // With no enabled shot left the brain reports null, which the table writes as -1.
        EXPECT_EQ(brain->ActiveVirtualCamera(),
                  c.expected < 0 ? nullptr : shots[static_cast<size_t>(c.expected)]);
        // Shots left over would compete in the next row: the 20 from the first row would beat the
        // three tens of the second.
        for (VirtualCamera* v : shots) Object::Destroy(v->gameObject());
        Step();
    }
}

// With nothing shown before it, the first shot is taken at once, without a glide. The later switch
// covers 10 units in 60 steps, checked after 15, 30 and 60 of them.
TEST_F(RenderCameraBrain, TheFirstShotIsCutToAndAChangeGlidesWithEasingThenStays) {
    Shot(10, {0, 0, 0});
    Step();
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cameraAt().x, 0.0f, 1e-5f);

    VirtualCamera& far = Shot(20, {10, 0, 0});
    Step(15);  // a quarter of the default second: eased in, well short of a quarter of the way
    EXPECT_TRUE(brain->isBlending());
    // The brain names the new shot as active from the start of the glide, not from its end.
    EXPECT_EQ(brain->ActiveVirtualCamera(), &far);
    EXPECT_GT(cameraAt().x, 0.5f);
    // A glide at constant speed would be at 2.5 by now, so this upper bound proves the slow start;
    // the lower one proves that it has left.
    EXPECT_LT(cameraAt().x, 2.0f);
    Step(15);  // half way in time is half way in space
    EXPECT_NEAR(cameraAt().x, 5.0f, 0.05f);
    Step(30);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cameraAt().x, 10.0f, 1e-4f);
    Step(60);
    EXPECT_NEAR(cameraAt().x, 10.0f, 1e-4f);
}

TEST_F(RenderCameraBrain, AGlideTracksAMovingShotAndASwitchMidGlideStartsFromWhereItIs) {
    // Half a second makes a glide of 30 steps, so 15 steps reach the middle.
    brain->blendTime = 0.5f;
    VirtualCamera& a = Shot(10, {0, 0, 0});
    Step();
    VirtualCamera& b = Shot(20, {10, 0, 0});
    Step(15);
    const float midway = cameraAt().x;
    EXPECT_NEAR(midway, 5.0f, 0.05f);
    // Back to the first shot: no jump, the glide starts from the camera's pose.
    b.SetPriority(0);
    Step();
    // At constant speed the first step would cover 5 / 30, about 0.17, so the bound holds only if
    // the new glide eases in as well.
    EXPECT_NEAR(cameraAt().x, midway, 0.1f);
    // And the glide ends on the shot's pose of the moment, not the one it started towards.
    a.transform().SetPosition({0, 0, 4});
    // With the step already taken this makes 31, just past the 30 the glide lasts.
    Step(30);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(glm::length(cameraAt() - Vector3(0, 0, 4)), 0.0f, 1e-4f);
}

TEST_F(RenderCameraBrain, AFollowingShotStandsAtItsOffsetLooksAtItsTargetAndSetsTheView) {
    GameObject& hero = GameObject::Create("Hero");
    hero.transform().SetPosition({3, 0, 5});
    VirtualCamera& v = Shot(10);
    v.follow = &hero.transform();
    v.lookAt = &hero.transform();
    v.followOffset = {0, 12, -6};
    v.fieldOfView = 42.0f;
    Step();
    // The hero moves after the first shot has settled, and one step must bring the camera along
    // without lag: (-2, 0, 1) plus the offset (0, 12, -6) is (-2, 12, -5).
    hero.transform().SetPosition({-2, 0, 1});
    Step();
    EXPECT_NEAR(glm::length(cameraAt() - Vector3(-2, 12, -5)), 0.0f, 1e-4f);
    const Vector3 toHero = glm::normalize(Vector3(-2, 0, 1) - cameraAt());
    // Two unit vectors have a dot product of 1 only when they point the same way, so this checks
    // aim without depending on roll.
    EXPECT_NEAR(glm::dot(camera->transform().forward(), toHero), 1.0f, 1e-5f);
    // The field of view is set on the shot and must reach the real camera.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 42.0f);
    // The hero is in the middle of the picture.
    const Vector3 s = camera->WorldToScreenPoint(hero.transform().position());
    // On the default screen the centre is (270, 480).
    EXPECT_NEAR(s.x, Screen::width() * 0.5f, 0.5f);
    EXPECT_NEAR(s.y, Screen::height() * 0.5f, 0.5f);
}

// A follow shot fitted to a small arena: the ground it shows is as deep as asked, stays on
// the arena wherever the target goes (so no shot is mostly sky), and keeps the target in view.
TEST_F(RenderCameraBrain, AConfinedShotKeepsItsViewOnTheArenaAndTheTargetInIt) {
    GameObject& player = GameObject::Create("Player");
    // The arena is 12 deep and the view 11, so there is one unit of play along z in which the view
    // can shift.
    VirtualCamera& shot = ArenaShot(player, Vector2(-7.0f, -6.0f), Vector2(7.0f, 6.0f));
    shot.followOffset = Vector3(0.0f, 2.0f, -1.0f);
    const float aspect = 540.0f / 960.0f;
    const Vector3 targets[] = {{0, 0, 0},     {5.5f, 0, 0}, {-5.5f, 0, 5.2f},
                               {6, 0, -5.5f}, {-6, 0, -6},  {2, 0, 5.8f}};
    for (const Vector3& at : targets) {
        SCOPED_TRACE(testing::Message() << "target " << at.x << ", " << at.z);
        player.transform().SetPosition(at);
        Step();
        // The pose is copied from the real camera, so the footprint measures the picture as shown
        // and not what the shot meant to show.
        CameraPose seen;
        seen.position = camera->transform().position();
        seen.rotation = camera->transform().rotation();
        seen.fieldOfView = camera->fieldOfView;
        // In the footprint, y and w are the near and far z limits on the ground plane at height 0;
        // their difference is the depth.
        const Vector4 ground = VirtualCamera::GroundFootprint(seen, aspect, 0.0f);
        EXPECT_NEAR(ground.w - ground.y, 11.0f, 0.01f) << "as deep as asked";
        // On the arena; near its edge the room kept around the target comes first.
        if (std::abs(at.z) < 1.0f) {
            EXPECT_GE(ground.y, -6.0f - 1e-3f);
            EXPECT_LE(ground.w, 6.0f + 1e-3f);
        }
        // Feet and head in view, away from the edges.
        for (const float height : {0.0f, 2.0f}) {
            // Viewport coordinates run from 0 to 1 across the picture, so the bounds keep a margin
            // of two percent on each side.
            const Vector3 v = camera->WorldToViewportPoint(at + Vector3(0.0f, height, 0.0f));
            EXPECT_GT(v.x, 0.02f) << height;
            EXPECT_LT(v.x, 0.98f) << height;
            EXPECT_GT(v.y, 0.02f) << height;
            EXPECT_LT(v.y, 0.98f) << height;
        }
    }
    // A view deeper than the arena shows all of it.
    shot.groundDepth = 30.0f;
    player.transform().SetPosition(Vector3(1.0f, 0.0f, 1.0f));
    Step();
    CameraPose wide;
    wide.position = camera->transform().position();
    wide.rotation = camera->transform().rotation();
    wide.fieldOfView = camera->fieldOfView;
    const Vector4 ground = VirtualCamera::GroundFootprint(wide, aspect, 0.0f);
    EXPECT_LE(ground.y, -6.0f);
    EXPECT_GE(ground.w, 6.0f);
}

// A shot with a companion: near enough, the two are framed together, clear of the view's
// edges and of a band at the top of the screen; out of range the shot is as without one.
TEST_F(RenderCameraBrain, AShotFramesItsCompanionWhenNearAndKeepsTheTargetUnderTheTopBand) {
    GameObject& player = GameObject::Create("Player");
    GameObject& other = GameObject::Create("Seeker");
    VirtualCamera& shot = ArenaShot(player, Vector2(-6.0f), Vector2(6.0f));
    shot.followOffset = Vector3(0.0f, 2.2f, -1.0f);
    shot.fieldOfView = 62.0f;
    shot.companion = Ref<Transform>(other.transform());
    // The first five rows keep the pair between 5 and about 7.1 apart, inside this range. The last
    // has them at opposite corners, about 14.1 apart, and so outside it.
    shot.companionRange = 10.0f;
    shot.maxGroundDepth = 22.0f;
    // The target's head, 2 units above its position, may reach at most 70 percent of the way up
    // the picture, which leaves the band above it free.
    shot.targetScreenTop = 0.7f;
    shot.targetHeight = 2.0f;
    struct Case {
        Vector3 player, other;
        bool framed;
    };
    const Case cases[] = {
        {{0, 0, 0}, {5, 0, 0}, true},        {{0, 0, 0}, {-5.3f, 0, -4.5f}, true},
        {{2, 0, 4}, {-4, 0, 1}, true},       {{-3, 0, -5}, {2, 0, 0}, true},
        {{0, 0, 4.5f}, {1, 0, -2.5f}, true}, {{-5, 0, -5}, {5, 0, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player.x << ", " << c.player.z
                                        << ", other " << c.other.x << ", " << c.other.z);
        player.transform().SetPosition(c.player);
        other.transform().SetPosition(c.other);
        // The framing eases in over half a second.
        Step(40);
        // The share is 1 when the companion is fully framed and 0 when it has no effect, so a
        // value in between would mean the easing is still under way.
        EXPECT_NEAR(shot.companionShare(), c.framed ? 1.0f : 0.0f, 1e-4f);
        const Vector3 head = camera->WorldToViewportPoint(c.player + Vector3(0.0f, 2.0f, 0.0f));
        // The head limit is checked in each row, with or without the companion in the frame.
        EXPECT_LE(head.y, 0.7f + 1e-3f);
        for (const Vector3& who : {c.player, c.other}) {
            // Visibility is judged at one unit above the ground, half the target height, and not
            // at the feet.
            const Vector3 v = camera->WorldToViewportPoint(who + Vector3(0.0f, 1.0f, 0.0f));
            const bool seen = v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
            if (&who == &c.player || c.framed) {
                EXPECT_TRUE(seen) << v.x << ", " << v.y;
            }
        }
    }
}

}  // namespace
}  // namespace hideout::test
