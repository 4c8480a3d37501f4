/*
 * Drives the animator and the clip player through whole frames and checks states, clocks and yaw
 * after each run of steps. The numbers rest on 60 steps to a second, so 30 steps stand for half a
 * second of unscaled game time. The animator tests build a bare object and work with state names
 * and bools. The clip tests start from a door leaf carrying four clips, and read the swing back
 * from the transform's forward vector.
 */
#include <gtest/gtest.h>

#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using RenderAnimator = HeadlessFixture;

// The second call to play "Run" comes 15 steps in, so a restart would show as 0 where the test
// wants 0.25.
TEST_F(RenderAnimator, PlaySwitchesStateAndRestartsItsClockButReplayingKeepsIt) {
    Animator& a = GameObject::Create("Hider").AddComponent<Animator>();
    EXPECT_EQ(a.currentState(), "Idle");
    Step(30);
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4f);

    a.Play("Run");
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
    Step(15);
    a.Play("Run");
    EXPECT_NEAR(a.stateTime(), 0.25f, 1e-4f);

    // Names outside the game's list are kept as given.
    a.Play("Dance42");
    EXPECT_EQ(a.currentState(), "Dance42");
}

// Thirty steps at double speed give 0.5 * 2 = 1.0; the next thirty add nothing because the time
// scale is zero.
TEST_F(RenderAnimator, StateTimeRunsOnScaledGameTimeTimesSpeed) {
    Animator& a = GameObject::Create("Hider").AddComponent<Animator>();
    a.speed = 2.0f;
    Step(30);
    EXPECT_NEAR(a.stateTime(), 1.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_NEAR(a.stateTime(), 1.0f, 1e-4f);
}

TEST_F(RenderAnimator, BoolsAreFalseUntilSetAndDriveTheTransitionsInOrder) {
    Animator& a = GameObject::Create("Hider").AddComponent<Animator>();
    EXPECT_FALSE(a.GetBool("Moving"));
    // An empty source name matches whatever state the animator is in. The order of these calls
    // matters, since the first match is the one taken.
    a.AddTransition("", "Run", "Moving", true);
    a.AddTransition("Run", "Idle", "Moving", false);
    a.AddTransition("Idle", "Swim", "InWater", true);

    struct Case {
        const char* what;
        bool moving;
        bool inWater;
        const char* state;
    };
    // Each row is applied to the state the previous one left.
    const Case cases[] = {
        {"nothing set stays idle", false, false, "Idle"},
        {"moving runs", true, false, "Run"},
        {"stopping goes back to idle", false, false, "Idle"},
        {"the first matching transition wins", true, true, "Run"},
        {"a transition from a named state waits for that state", false, true, "Idle"},
        {"and applies once it is there", false, true, "Swim"},
        {"with no transition out, the state holds", false, false, "Swim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both bools are set before the step, so the transitions see the whole row at once. With
        // both true in Idle, the first and third transitions match and the first added wins. The
        // next row goes from Run to Idle only, as one step takes one transition; Swim needs
        // another step.
        a.SetBool("Moving", c.moving);
        a.SetBool("InWater", c.inWater);
        Step();
        EXPECT_EQ(a.currentState(), c.state);
        // Taking a transition does not use up the bool that caused it.
        EXPECT_EQ(a.GetBool("Moving"), c.moving);
    }
}

class RenderAnimation : public HeadlessFixture {
protected:
    Animation& Door(float restYaw = 0.0f) {
        GameObject& leaf = GameObject::Create("DoorLeaf");
        // The rest rotation is set before the clips are added and played, because the door curves
        // turn the leaf relative to it.
        leaf.transform().SetLocalEulerAngles({0, restYaw, 0});
        Animation& anim = leaf.AddComponent<Animation>();
        anim.AddClip({"DoorAnim1", 1.0f, false, YawCurve{0.0f, 90.0f}});
        anim.AddClip({"DoorAnim2", 1.0f, false, YawCurve{0.0f, -90.0f}});
        // The two short clips carry no yaw curve, so they exercise timing alone; "Spin" is the one
        // that loops.
        anim.AddClip("Wiggle", 0.5f);
        anim.AddClip({"Spin", 0.5f, true, std::nullopt});
        return anim;
    }
    // Gives the heading in degrees from +z towards +x, within -180 to 180. A leaf at 270 therefore
    // reads as -90, which is why callers compare through DeltaAngle instead of subtracting.
    static float Yaw(const Animation& a) {
        const Vector3 f = a.transform().forward();
        return std::atan2(f.x, f.z) * Math::Rad2Deg;
    }
};

TEST_F(RenderAnimation, AClipPlaysForItsLengthOnGameTimeThenStops) {
    Animation& anim = Door();
    EXPECT_FALSE(anim.isPlaying());
    ASSERT_TRUE(anim.Play("Wiggle"));
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_TRUE(anim.IsPlaying("Wiggle"));
    EXPECT_FALSE(anim.IsPlaying("DoorAnim1"));
    // Half a second is 30 steps, so the clip must still run after 29 and be over after one more.
    Step(29);
    EXPECT_TRUE(anim.IsPlaying("Wiggle"));
    Step(1);
    EXPECT_FALSE(anim.isPlaying());

    // Paused game time holds a clip where it is.
    anim.Play("Wiggle");
    Time::SetTimeScale(0.0f);
    // These 120 steps would cover the clip's length four times over if the clip ran on unscaled
    // time.
    Step(120);
    EXPECT_TRUE(anim.IsPlaying("Wiggle"));
    Time::SetTimeScale(1.0f);

    // A looping clip goes on; playing another replaces it; Stop ends it.
    anim.Play("Spin");
    // A hundred steps are about 1.67 seconds, more than three rounds of this half-second clip.
    Step(100);
    EXPECT_TRUE(anim.IsPlaying("Spin"));
    anim.Play("Wiggle");
    EXPECT_TRUE(anim.IsPlaying("Wiggle"));
    EXPECT_FALSE(anim.IsPlaying("Spin"));
    anim.Stop();
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(RenderAnimation, AnUnknownClipIsRefusedWithALogLine) {
    Animation& anim = Door();
    EXPECT_FALSE(anim.Play("DoorAnim3"));
    EXPECT_FALSE(anim.isPlaying());
    // The refused name must turn up in the log exactly once.
    EXPECT_EQ(log.Count("DoorAnim3"), 1);
}

TEST_F(RenderAnimation, DoorLeavesSwingFromTheirRestYawAndStayOpen) {
    struct Case {
        const char* clip;
        float restYaw;
        float halfway;
        float end;
    };
    // The last row shows the sum: 180 + 45 = 225 reads as -135 halfway, and 180 + 90 = 270 reads
    // as -90 at the end.
    const Case cases[] = {
        {"DoorAnim1", 0.0f, 45.0f, 90.0f},
        {"DoorAnim2", 0.0f, -45.0f, -90.0f},
        {"DoorAnim1", 180.0f, -135.0f, -90.0f},  // a leaf placed facing back turns from there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " from " << c.restYaw);
        Animation& anim = Door(c.restYaw);
        anim.Play(c.clip);
        // No step has run since the clip was started, so the leaf must still be at its rest yaw.
        EXPECT_NEAR(Math::DeltaAngle(Yaw(anim), c.restYaw), 0.0f, 0.01f);
        Step(30);
        EXPECT_NEAR(Math::DeltaAngle(Yaw(anim), c.halfway), 0.0f, 0.5f);
        Step(30);
        EXPECT_FALSE(anim.isPlaying());
        EXPECT_NEAR(Math::DeltaAngle(Yaw(anim), c.end), 0.0f, 0.01f);
        // A further second after the clip has ended must not swing the leaf back.
        Step(60);
        EXPECT_NEAR(Math::DeltaAngle(Yaw(anim), c.end), 0.0f, 0.01f);
    }
}

}  // namespace
}  // namespace hideout::test
