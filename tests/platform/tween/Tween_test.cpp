/*
 * Steps tweens of floats, vectors and transforms through fixed frames and checks their values,
 * setter calls and completions. Many tests tie a local TweenBox to a tween, advance the engine by
 * quarter seconds and compare the box with a value worked out by hand. The tween's lambdas point
 * back at the box, so loops that leave a tween unfinished call KillAll before the box goes out of
 * scope. Ids, targets and handles are used to stop or finish tweens from outside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TweenBox.h"
#include "platform/tween/Tweens.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using Tweening = HeadlessFixture;
// Quarter seconds add up exactly, so the expected values below are exact too.
constexpr double kQuarter = 0.25;

TEST_F(Tweening, AValueGoesFromItsStartToExactlyItsEndAndCompletesOnce) {
    struct Case {
        double frameDelta;
        int frames;  // to cover one second
    };
    // Ten doubles of 0.1 add up to slightly less than 1, so the second case also demands that
    // rounding does not put off the completion by a frame.
    const Case cases[] = {{kQuarter, 4}, {0.1, 10}, {1.0 / 60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames of " << c.frameDelta);
        TweenBox box{2.0f};
        const Tween tween = box.To(5.0f, 1.0f).SetEase(Ease::Linear);
        // Leaves out the last frame, which must hit the end exactly rather than within a
        // tolerance. With quarters the box passes 2.75, 3.5 and 4.25 here, then lands on 5.
        for (int i = 1; i < c.frames; ++i) {
            Step(1, c.frameDelta);
            ASSERT_NEAR(box.value, 2.0f + 3.0f * static_cast<float>(i * c.frameDelta), 1e-4f);
            ASSERT_EQ(box.completions, 0) << "frame " << i;
        }
        Step(1, c.frameDelta);
        EXPECT_EQ(box.value, 5.0f);
        EXPECT_EQ(box.completions, 1);
        EXPECT_FALSE(tween.IsActive());
        // A finished tween must not touch the box again, so the setter count has to stay the same
        // over three more frames.
        const int sets = box.sets;
        Step(3, c.frameDelta);
        EXPECT_EQ(box.sets, sets);
        EXPECT_EQ(box.completions, 1);
    }
}

// OutQuad is 1 - (1 - t)^2, which gives 0.75 at t = 0.5 and so 6 of 8; a linear default would give
// 4.
TEST_F(Tweening, OutQuadIsTheDefaultEase) {
    TweenBox box;
    box.To(8.0f, 1.0f);
    Step(2, kQuarter);
    EXPECT_FLOAT_EQ(box.value, 6.0f);  // 0.75 of the way at half time
}

TEST_F(Tweening, TheDelayRunsOnTheTweensOwnClockAndTheStartIsReadWhenItEnds) {
    struct Case {
        bool unscaled;
        float timeScale;
        // A negative value marks the cases in which the tween must not have moved the box.
        float expected;  // after a second of real time
    };
    const Case cases[] = {
        {false, 1.0f, 7.0f},   // 0.5 s into the tween, from the value set during the delay
        {false, 0.5f, -1.0f},  // half a second of game time: the delay has just ended
        {false, 0.0f, -1.0f},  // no game time at all: never started
        {true, 0.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unscaled " << c.unscaled << " scale " << c.timeScale);
        Time::SetTimeScale(c.timeScale);
        TweenBox box{0.0f};
        box.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetUnscaled(c.unscaled);
        Step(1, kQuarter);
        EXPECT_EQ(box.sets, 0);
        // One quarter has passed, so even the fastest case is still inside its 0.5 s delay.
        // Starting from 4, half of the way to 10 is 7; a start read at creation would be 0 and
        // give 5.
        box.value = 4.0f;  // moved by something else while the tween waits
        Step(3, kQuarter);
        if (c.expected < 0.0f) {
            // At most the start value, read now: nothing moved it.
            EXPECT_EQ(box.value, 4.0f);
        } else {
            EXPECT_FLOAT_EQ(box.value, c.expected);
        }
        // The unfinished tween still refers to this round's box, which is about to go out of
        // scope.
        Tweens::KillAll();
    }
}

TEST_F(Tweening, AtTimeScaleZeroScaledTweensHoldAndUnscaledOnesRunOn) {
    TweenBox scaled, unscaled;
    scaled.To(1.0f, 1.0f).SetEase(Ease::Linear);
    unscaled.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    Step(1, kQuarter);
    Time::SetTimeScale(0.0f);
    Step(3, kQuarter);
    EXPECT_EQ(scaled.value, 0.25f);
    EXPECT_EQ(unscaled.value, 1.0f);
    EXPECT_EQ(unscaled.completions, 1);
    // At double speed one quarter of real time counts as 0.5 s, taking the scaled box from its
    // held 0.25 to 0.75.
    Time::SetTimeScale(2.0f);
    Step(1, kQuarter);
    EXPECT_EQ(scaled.value, 0.75f);
}

TEST_F(Tweening, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        double seconds;
        float expected;
        bool completed;
    };
    // Yoyo at 9.75 s has nine rounds behind it and is 0.75 into the tenth, which runs backwards,
    // so it reads 1 - 0.75 = 0.25. A finished tween rests where its last round ends: 0 after two
    // yoyo rounds, 1 after three, and 1 after three restarts instead of wrapping to 0. A count of
    // 0 still plays one round.
    const Case cases[] = {
        {LoopType::Restart, -1, 1.5, 0.5f, false}, {LoopType::Restart, -1, 10.25, 0.25f, false},
        {LoopType::Restart, 3, 2.5, 0.5f, false},  {LoopType::Restart, 3, 3.0, 1.0f, true},
        {LoopType::Yoyo, -1, 1.25, 0.75f, false},  {LoopType::Yoyo, -1, 2.25, 0.25f, false},
        {LoopType::Yoyo, -1, 9.75, 0.25f, false},  {LoopType::Yoyo, 2, 2.0, 0.0f, true},
        {LoopType::Yoyo, 3, 3.0, 1.0f, true},      {LoopType::Restart, 0, 1.0, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ")
                                        << c.loops << " at " << c.seconds);
        TweenBox box;
        const Tween tween = box.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        StepSeconds(c.seconds, kQuarter);
        EXPECT_FLOAT_EQ(box.value, c.expected);
        EXPECT_EQ(box.completions, c.completed ? 1 : 0);
        EXPECT_EQ(tween.IsActive(), !c.completed);
        Tweens::KillAll();
    }
}

TEST_F(Tweening, KillByIdLeavesTheValueUnlessAskedToComplete) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(testing::Message() << "complete " << complete);
        // Two boxes share an id to show that one kill takes both, and the sevens differ only in
        // the type of their id.
        TweenBox doorA, doorB, other, stringSeven, intSeven;
        doorA.To(1.0f, 1.0f).SetEase(Ease::Linear).SetId("door");
        doorB.To(2.0f, 1.0f).SetEase(Ease::Linear).SetId("door");
        other.To(1.0f, 1.0f).SetEase(Ease::Linear).SetId("other");
        stringSeven.To(1.0f, 1.0f).SetEase(Ease::Linear).SetId("7");
        intSeven.To(1.0f, 1.0f).SetEase(Ease::Linear).SetId(7);
        Step(2, kQuarter);

        // After half a second the doors stand at 0.5 and 1. Killing leaves them there, while
        // completing moves them to 1 and 2 and runs both callbacks. The result is the number of
        // tweens killed.
        EXPECT_EQ(Tweens::Kill("door", complete), 2);
        EXPECT_EQ(doorA.value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(doorB.value, complete ? 2.0f : 1.0f);
        EXPECT_EQ(doorA.completions + doorB.completions, complete ? 2 : 0);
        EXPECT_FALSE(Tweens::IsTweening("door"));
        EXPECT_TRUE(Tweens::IsTweening("other"));

        EXPECT_EQ(Tweens::Kill(7), 1);  // an int id is not its string
        EXPECT_FALSE(Tweens::IsTweening(7));
        EXPECT_TRUE(Tweens::IsTweening("7"));

        // One more quarter shows that the killed tweens stay put while those with other ids go on
        // from 0.5 to 0.75.
        Step(1, kQuarter);
        EXPECT_EQ(doorA.value, complete ? 1.0f : 0.5f);
        EXPECT_EQ(intSeven.value, 0.5f);
        EXPECT_EQ(other.value, 0.75f);
        EXPECT_EQ(stringSeven.value, 0.75f);
        EXPECT_EQ(Tweens::Kill("nobody"), 0);
        // Called without asking for completion, so `other` ends with its callback never run.
        Tweens::KillAll();
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        EXPECT_EQ(other.completions, 0);
    }
}

// "second" may sit in a slot before "first", so a walk in slot order would report them reversed.
// Killing with completion runs the callbacks, which is what makes the order visible.
TEST_F(Tweening, KillingByIdGoesInTheOrderTheTweensWereMade) {
    Journal order;
    auto make = [&](const char* label) {
        return Tweens::To(
                   nullptr, [] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f)
            .SetId("wave")
            .OnComplete([&order, label] { order.push_back(label); });
    };
    make("gone").Kill();
    make("first");
    Step();  // frees the first slot, which the next tween takes
    make("second");
    EXPECT_EQ(Tweens::Kill("wave", true), 2);
    EXPECT_EQ(order, (Journal{"first", "second"}));
}

TEST_F(Tweening, AHandlePausesPlaysCompletesAndOutlivesItsTween) {
    TweenBox box;
    Tween tween = box.To(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    EXPECT_TRUE(tween.IsPlaying());
    tween.Pause();
    Step(4, kQuarter);
    EXPECT_EQ(box.sets, 0);  // the delay waits too
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // The first of these quarters uses up the delay and the other two bring the value to 0.5.
    Step(3, kQuarter);
    EXPECT_EQ(box.value, 0.5f);

    tween.Complete();
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_EQ(box.completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // Every call on a finished tween does nothing.
    tween.SetEase(Ease::InBack).SetLoops(-1).OnComplete([] { FAIL(); });
    // The finished tween must ignore all of these, so the completion count stays at 1 even after a
    // kill that asks for completion.
    tween.Play();
    tween.Complete();
    tween.Kill(true);
    Step(2, kQuarter);
    EXPECT_EQ(box.completions, 1);
    EXPECT_FALSE(Tween().IsActive());

    // Nor can it reach a tween of a later engine, which starts numbering its slots anew.
    engine.reset();
    // The reset comes first because assigning alone would build the new engine while the old one
    // still existed.
    engine = std::make_unique<Engine>();
    TweenBox later;
    later.To(1.0f, 1.0f);
    // The old handle may carry the same slot number as the tween just made, so the count of 1
    // proves that the kill did not hit that one.
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// An endless tween has no last round to jump to, so Complete ends the current one. At 1.25 s the
// yoyo is in its second round, heading back from 1, and therefore lands on 0 rather than 1.
TEST_F(Tweening, CompletingATweenThatLoopsForeverFinishesItsRound) {
    TweenBox box;
    Tween tween = box.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    StepSeconds(1.25, kQuarter);  // on the way back
    tween.Complete();
    EXPECT_EQ(box.value, 0.0f);
    EXPECT_EQ(box.completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

// Without a delay the first frame sets 3. With a 0.5 s delay the first quarter only waits and the
// second both ends the delay and jumps. Either way there is exactly one set.
TEST_F(Tweening, AZeroLengthTweenJumpsToItsEndAtItsFirstUpdate) {
    for (const float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "delay " << delay);
        TweenBox box;
        box.To(3.0f, 0.0f).SetDelay(delay);
        EXPECT_EQ(box.sets, 0);
        Step(1, kQuarter);
        EXPECT_EQ(box.value, delay > 0.0f ? 0.0f : 3.0f);
        Step(1, kQuarter);
        EXPECT_EQ(box.value, 3.0f);
        EXPECT_EQ(box.sets, 1);
        EXPECT_EQ(box.completions, 1);
    }
}

TEST_F(Tweening, TweensMadeInThePassStartNextFrameAndCompletionsMayKillOthers) {
    TweenBox first, victim, spawned, fromUpdate;
    // This callback replaces the one that the box installed in To, which is why it counts the
    // completion itself; if both ran, the count would be 2.
    first.To(1.0f, 0.5f).OnComplete([&] {
        ++first.completions;
        spawned.To(1.0f, 1.0f).SetEase(Ease::Linear);
        Tweens::Kill("victim");
    });
    victim.To(1.0f, 1.0f).SetEase(Ease::Linear).SetId("victim");
    // Made in Update, before the pass: it runs in this very frame.
    Recorder& r = AddRecorder(GameObject::Create("maker"), journal, "maker");
    r.onUpdate = [&](Recorder&) {
        // Frame 2 is the second of the two steps below, so a value of 0.25 afterwards means the
        // new tween already ran in the frame that made it.
        if (Time::frameCount() == 2) fromUpdate.To(1.0f, 1.0f).SetEase(Ease::Linear);
    };

    // `first` completes in the second frame and was made before `victim`, so its callback kills
    // `victim` while that still holds 0.25 from the first frame. `spawned` comes out of the same
    // pass and must wait for the next one.
    Step(2, kQuarter);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(spawned.sets, 0);
    EXPECT_EQ(victim.value, 0.25f);  // killed before its turn in the pass
    EXPECT_EQ(fromUpdate.value, 0.25f);
    Step(1, kQuarter);
    EXPECT_EQ(spawned.value, 0.25f);
    EXPECT_EQ(victim.value, 0.25f);
    EXPECT_EQ(victim.completions, 0);
}

TEST_F(Tweening, ADestroyedTargetEndsItsTweensQuietly) {
    struct Case {
        const char* name;
        bool duringTheFrame;  // destroyed by an Update of the same frame, else between frames
    };
    for (const Case c : {Case{"between frames", false}, Case{"in Update", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& doomed = GameObject::Create("doomed");
        Recorder& owner = AddRecorder(doomed, journal, "owner");
        TweenBox box;
        // The box's tween is bound to a component and the move to the transform, so destroying the
        // one object has to end both.
        const Tween value = box.To(1.0f, 1.0f, Ref<Object>(&owner));
        int moves = 0;
        const Tween move =
            Tweens::Move(doomed.transform(), Vector3(5.0f), 1.0f).OnComplete([&] { ++moves; });
        Step(1, kQuarter);
        const int sets = box.sets;
        if (c.duringTheFrame) {
            // Update runs before the tween pass, so the tweens must notice the dead target within
            // the same frame and skip their set.
            owner.onUpdate = [](Recorder& self) { Object::Destroy(self.gameObject()); };
        } else {
            Object::Destroy(doomed);
        }
        Step(1, kQuarter);
        EXPECT_EQ(box.sets, sets);
        EXPECT_FALSE(value.IsActive());
        EXPECT_FALSE(move.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        // Completing through a stale handle must neither set the value nor run the callback.
        value.Complete();
        Step(4, kQuarter);
        EXPECT_EQ(box.sets, sets);
        EXPECT_EQ(box.completions + moves, 0);
    }
}

TEST_F(Tweening, KillTargetStopsThatTargetsTweensOnly) {
    Transform& a = GameObject::Create("a").transform();
    Transform& b = GameObject::Create("b").transform();
    Tweens::MoveLocal(a, Vector3(4.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(a, Vector3(2.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocal(b, Vector3(4.0f), 1.0f).SetEase(Ease::Linear);
    Step(1, kQuarter);
    // Targets are matched by exact object: the tweens were made on the transform, so naming its
    // game object kills none.
    EXPECT_EQ(Tweens::KillTarget(a.gameObject()), 0);  // the object is not its transform
    EXPECT_EQ(Tweens::KillTarget(a), 2);
    // `a` keeps its quarter-way pose, position 1 of 4 and scale 1.25 between 1 and 2, while `b`
    // moves on to 2.
    Step(1, kQuarter);
    EXPECT_EQ(a.localPosition(), Vector3(1.0f));
    EXPECT_EQ(a.localScale(), Vector3(1.25f));
    EXPECT_EQ(b.localPosition(), Vector3(2.0f));
}

TEST_F(Tweening, TransformTweensDriveTheirPartOfThePose) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    parent.SetLocalScale(Vector3(2.0f));
    Transform& t = GameObject::Create("child").transform();
    // With false the child keeps its local pose, so it starts at the parent's world position (10,
    // 0, 0).
    t.SetParent(&parent, false);

    Tweens::Move(t, Vector3(14.0f, 2.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(t, Vector3(3.0f, 1.0f, 1.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::Rotate(t, Vector3(0.0f, 90.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    // Halfway from (10, 0, 0) to (14, 2, 0) is (12, 1, 0). The rotation check takes the absolute
    // dot product because a quaternion and its negative are the same rotation.
    Step(2, kQuarter);
    EXPECT_NEAR(glm::distance(t.position(), Vector3(12.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(t.localScale(), Vector3(2.0f, 1.0f, 1.0f));
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), Math::Euler(Vector3(0.0f, 45.0f, 0.0f)))), 1.0f,
                1e-6f);
    Step(2, kQuarter);
    EXPECT_NEAR(glm::distance(t.position(), Vector3(14.0f, 2.0f, 0.0f)), 0.0f, 1e-5f);
    // The world move went through the parent's scale.
    EXPECT_NEAR(glm::distance(t.localPosition(), Vector3(2.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), Math::Euler(Vector3(0.0f, 90.0f, 0.0f)))), 1.0f,
                1e-6f);

    // Keeps the default ease, so only the end is checked; a local zero puts the child back on the
    // parent.
    Tweens::MoveLocal(t, Vector3(0.0f), 0.5f);
    Step(2, kQuarter);
    EXPECT_EQ(t.localPosition(), Vector3(0.0f));
    EXPECT_NEAR(glm::distance(t.position(), Vector3(10.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(Tweening, ToDrivesEveryKindOfValue) {
    Vector2 v2{0.0f};
    Vector3 v3{1.0f};
    Vector4 colour{1.0f, 1.0f, 1.0f, 0.0f};
    float f = 0.0f;
    // The value type comes from the end value; the getter and setter are plain lambdas.
    Tweens::To(
        nullptr, [&] { return f; }, [&](const float& x) { f = x; }, 2.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return v2; }, [&](const Vector2& x) { v2 = x; }, Vector2(2.0f, -2.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return v3; }, [&](const Vector3& x) { v3 = x; }, Vector3(3.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return colour; }, [&](const Vector4& x) { colour = x; },
        Vector4(0.0f, 0.5f, 1.0f, 1.0f), 1.0f)
        .SetEase(Ease::Linear);
    // Halves of these ranges are exact in binary, so equality can be tested directly; the second
    // colour channel, for one, goes from 1 to 0.5 and stands at 0.75.
    Step(2, kQuarter);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(v2, Vector2(1.0f, -1.0f));
    EXPECT_EQ(v3, Vector3(2.0f));
    EXPECT_EQ(colour, Vector4(0.5f, 0.75f, 1.0f, 0.5f));
    Step(2, kQuarter);
    EXPECT_EQ(colour, Vector4(0.0f, 0.5f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace hideout::test
