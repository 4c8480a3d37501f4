/*
 * Checks when coroutines run, wait, stop and fail, and how delayed calls by name behave. Runner's
 * routines append words to the fixture's journal, and a test starts some of them, moves the clock
 * with Step or StepSeconds, and compares the journal's contents and order. Step without arguments
 * advances one frame of a sixtieth of a second. Wait lengths are chosen to fall clearly before or
 * after the time stepped, so that rounding in the accumulated time can't change a result.
 */
#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;

/// A component whose routines note their progress in the fixture's journal.
class Runner : public Component {
public:
    explicit Runner(Journal* j) : j(j) {}
    Journal* j;

    // Leaves one word before the first wait and one after each wait, so the journal shows exactly
    // how far it has come.
    Routine Steps() {
        j->push_back("begin");
        co_await NextFrame();
        j->push_back("frame");
        co_await WaitForSeconds(1.0f);
        j->push_back("second");
    }
    // The tag is taken by value because a coroutine outlives the call that made it: a reference
    // parameter could point to a temporary that is gone by the time the wait ends.
    Routine Wait(float seconds, std::string tag) {
        co_await WaitForSeconds(seconds);
        j->push_back(tag);
    }
    Routine WaitReal(float seconds, std::string tag) {
        co_await WaitForSecondsRealtime(seconds);
        j->push_back(tag);
    }
    Routine Fixed(int steps) {
        for (int i = 0; i < steps; ++i) {
            co_await WaitForFixedUpdate();
            j->push_back("fixed");
        }
    }
    Routine Inner() {
        j->push_back("inner.begin");
        co_await NextFrame();
        j->push_back("inner.end");
    }
    Routine Outer() {
        j->push_back("outer.begin");
        // Awaiting the routine directly makes it part of this one, unlike StartsAnother, which
        // starts it as an independent routine and carries on.
        co_await Inner();
        j->push_back("outer.end");
    }
    Routine StartsAnother() {
        j->push_back("parent.before");
        StartCoroutine(Inner());
        j->push_back("parent.after");
        // With no wait in the body, this statement is what makes the function a coroutine.
        co_return;
    }
    Routine AwaitsHandle(Coroutine other) {
        co_await other;
        j->push_back("awaited");
    }
    // Its last word must not appear: the object is off by the time the wait begins, and nothing
    // may resume it.
    Routine SwitchesOwnObjectOff() {
        gameObject().SetActive(false);
        j->push_back("still running to the next wait");
        co_await NextFrame();
        j->push_back("never");
    }
    Routine Throws() {
        // Waiting first makes the exception surface while the engine resumes the routine during a
        // frame, not inside the test's call to StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class Routines : public HeadlessFixture {
protected:
    Runner& Make() { return GameObject::Create("runner").AddComponent<Runner>(&journal); }
};

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenResumeOnTheirClock) {
    Runner& r = Make();
    r.StartCoroutine(r.Steps());
    EXPECT_THAT(journal, ElementsAre("begin"));
    Step();
    EXPECT_THAT(journal, ElementsAre("begin", "frame"));
    // The one-second wait began in the frame that wrote \"frame\". After 0.95 seconds it is still
    // pending; the next 0.1 brings the total to 1.05.
    StepSeconds(0.95);
    EXPECT_EQ(journal.size(), 2u);
    StepSeconds(0.1);
    EXPECT_THAT(journal, ElementsAre("begin", "frame", "second"));
}

TEST_F(Routines, GameTimeWaitsHaltAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    Runner& r = Make();
    r.StartCoroutine(r.Wait(0.5f, "game"));
    r.StartCoroutine(r.WaitReal(0.5f, "real"));
    Time::SetTimeScale(0.0f);
    // Two real seconds pass while game time stands still, so only the real-time wait comes due.
    StepSeconds(2.0);
    EXPECT_THAT(journal, ElementsAre("real"));
    Time::SetTimeScale(0.5f);
    // At half speed 0.9 real seconds are 0.45 of game time, short of the 0.5 asked for; the next
    // 0.2 bring it to 0.55.
    StepSeconds(0.9);
    EXPECT_THAT(journal, ElementsAre("real"));
    StepSeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("real", "game"));
}

TEST_F(Routines, WaitsDueInTheSameFrameResumeTogetherInStartOrder) {
    Runner& r = Make();
    r.StartCoroutine(r.Wait(0.30f, "a"));
    r.StartCoroutine(r.Wait(0.25f, "b"));
    // Frames of 0.2 seconds put both due times, 0.25 and 0.30, between the first frame at 0.2 and
    // the second at 0.4. Although b is due earlier, a was started first and so resumes first.
    Step(1, 0.2);
    EXPECT_TRUE(journal.empty());
    Step(1, 0.2);
    EXPECT_THAT(journal, ElementsAre("a", "b"));
}

TEST_F(Routines, ZeroSecondWaitStillWaitsForTheNextFrame) {
    Runner& r = Make();
    r.StartCoroutine(r.Wait(0.0f, "zero"));
    // Even a wait of no length suspends the routine, so nothing is written during StartCoroutine.
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_THAT(journal, ElementsAre("zero"));
}

TEST_F(Routines, FixedStepWaitsFollowTheFixedClock) {
    Runner& r = Make();
    // A hundred steps are asked for so that the routine is still waiting when the second is over;
    // the clock, not the loop, limits the count to 50.
    r.StartCoroutine(r.Fixed(100));
    Step(60);  // one second: fifty fixed steps
    EXPECT_EQ(journal.size(), 50u);
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(journal.size(), 50u);
}

TEST_F(Routines, AwaitingARoutineRunsItInlineAndContinuesWhenItEnds) {
    Runner& r = Make();
    r.StartCoroutine(r.Outer());
    EXPECT_THAT(journal, ElementsAre("outer.begin", "inner.begin"));
    Step();
    // The end of the inner routine and the rest of the outer one fall in the same frame, so
    // awaiting costs no extra frame.
    EXPECT_THAT(journal, ElementsAre("outer.begin", "inner.begin", "inner.end", "outer.end"));
}

TEST_F(Routines, ARoutineStartedInsideARoutineRunsItsFirstStepAtOnce) {
    Runner& r = Make();
    r.StartCoroutine(r.StartsAnother());
    // The new routine runs to its first wait before StartCoroutine returns, hence \"inner.begin\"
    // between the parent's two lines.
    EXPECT_THAT(journal, ElementsAre("parent.before", "inner.begin", "parent.after"));
}

TEST_F(Routines, AwaitingAHandleWaitsUntilThatRoutineEndsOrIsStopped) {
    Runner& r = Make();
    Coroutine inner = r.StartCoroutine(r.Wait(0.5f, "inner"));
    r.StartCoroutine(r.AwaitsHandle(inner));
    StepSeconds(0.55);
    EXPECT_THAT(journal, ElementsAre("inner", "awaited"));

    journal.clear();
    Coroutine stopped = r.StartCoroutine(r.Wait(5.0f, "never"));
    r.StartCoroutine(r.AwaitsHandle(stopped));
    // Stopping must release whoever awaits the handle; otherwise the second routine would hang for
    // good. The stopped routine's own word stays out of the journal.
    r.StopCoroutine(stopped);
    Step();
    EXPECT_THAT(journal, ElementsAre("awaited"));
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    struct Case {
        const char* what;
        std::function<void(Runner&)> act;
        bool survives;
    };
    // Disabling the component is the one case that spares its routines. Switching off the object,
    // even through its parent, or destroying the component or object stops them.
    const Case cases[] = {
        {"component disabled", [](Runner& r) { r.SetEnabled(false); }, true},
        {"object deactivated", [](Runner& r) { r.gameObject().SetActive(false); }, false},
        {"parent deactivated",
         [](Runner& r) { r.transform().parent()->gameObject().SetActive(false); }, false},
        {"component destroyed", [](Runner& r) { Object::Destroy(r); }, false},
        {"object destroyed", [](Runner& r) { Object::Destroy(r.gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        GameObject& parent = GameObject::Create("parent");
        Runner& r = Make();
        r.transform().SetParent(&parent.transform());
        Coroutine handle = r.StartCoroutine(r.Wait(0.1f, "done"));
        c.act(r);
        // Lets a pending destruction take effect before the wait of 0.1 seconds is due.
        Step();
        // Only survivors are touched here: in the destroyed cases r no longer refers to a live
        // component.
        if (c.survives) {
            r.SetEnabled(true);
            r.gameObject().SetActive(true);
            parent.SetActive(true);
        }
        StepSeconds(0.2);
        // False for both outcomes, because a surviving routine has finished by now and the others
        // were stopped. The journal size is what tells them apart.
        EXPECT_EQ(handle.IsRunning(), false);
        EXPECT_EQ(journal.size(), c.survives ? 1u : 0u);
        // Clears this case's objects, the runner below included, before the next case builds its
        // own.
        Object::Destroy(parent);
        Step();
    }
}

TEST_F(Routines, ReactivationDoesNotRestartStoppedRoutines) {
    Runner& r = Make();
    r.StartCoroutine(r.Wait(0.1f, "done"));
    // Switching off and on again within one frame is enough to stop the routine; no Step needs to
    // see the inactive state.
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    StepSeconds(0.3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Routines, ARoutineThatDeactivatesItsObjectRunsOnToItsNextWaitOnly) {
    Runner& r = Make();
    r.StartCoroutine(r.SwitchesOwnObjectOff());
    // Three frames would be enough for the one-frame wait to end if the routine were still alive.
    Step(3);
    EXPECT_THAT(journal, ElementsAre("still running to the next wait"));
}

TEST_F(Routines, StoppingFinishedOrEmptyRoutinesIsHarmless) {
    Runner& r = Make();
    Coroutine finished = r.StartCoroutine(r.Wait(0.0f, "x"));
    Step(2);
    EXPECT_FALSE(finished.IsRunning());
    // Stopping is repeatable: a finished handle, the same one again, an empty handle and a
    // component with no routines left are all accepted without effect.
    r.StopCoroutine(finished);
    r.StopCoroutine(finished);
    r.StopCoroutine(Coroutine());
    r.StopAllCoroutines();
    Step();
    EXPECT_THAT(journal, ElementsAre("x"));
}

TEST_F(Routines, StopAllStopsOnlyThisComponentsRoutines) {
    Runner& a = Make();
    Runner& b = Make();
    a.StartCoroutine(a.Wait(0.1f, "a"));
    b.StartCoroutine(b.Wait(0.1f, "b"));
    a.StopAllCoroutines();
    StepSeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("b"));
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    Runner& r = Make();
    r.gameObject().SetActive(false);
    Coroutine handle = r.StartCoroutine(r.Steps());
    // A refused start still returns a handle, one that isn't running. The empty journal shows that
    // not even the part before the first wait was run.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count("could not be started"), 1);
}

TEST_F(Routines, ARoutineThatThrowsStopsWithALogLine) {
    Runner& r = Make();
    Coroutine handle = r.StartCoroutine(r.Throws());
    // The exception must be caught inside the frame: if it left Step, this test would fail here.
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count("boom"), 1);
}

class Caller : public Component {
public:
    explicit Caller(Journal* j) : j(j) {}
    Journal* j;
};

TEST_F(Routines, DelayedCallsByNameRunOnGameTimeAndCanBeCancelled) {
    Caller& c = GameObject::Create("caller").AddComponent<Caller>(&journal);
    c.Invoke("Show", 0.5f, [&] { journal.push_back("Show"); });
    c.Invoke("Hide", 0.5f, [&] { journal.push_back("Hide"); });
    // The arguments are the delay before the first call and the interval after it, so with no
    // delay the first tick is due in the next frame.
    c.InvokeRepeating("Tick", 0.0f, 0.25f, [&] { journal.push_back("Tick"); });
    EXPECT_TRUE(c.IsInvoking("Show"));
    // Cancelling by name leaves calls under other names pending; the form without a name further
    // down drops them all, the repeating one included.
    c.CancelInvoke("Hide");
    EXPECT_FALSE(c.IsInvoking("Hide"));
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0);
    EXPECT_THAT(journal, ElementsAre("Tick"));  // the first tick is due at once
    Time::SetTimeScale(1.0f);
    StepSeconds(0.51);
    // Game time stood still for the first second, so the count goes on from zero: a tick at 0.25,
    // then Show and a tick both due at 0.5, with Show first as it was asked for earlier.
    EXPECT_THAT(journal, ElementsAre("Tick", "Tick", "Show", "Tick"));
    EXPECT_FALSE(c.IsInvoking("Show"));
    c.CancelInvoke();
    EXPECT_FALSE(c.IsInvoking());
    StepSeconds(1.0);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(Routines, DelayedCallsOutliveDeactivationButNotDestruction) {
    Caller& c = GameObject::Create("caller").AddComponent<Caller>(&journal);
    c.Invoke("A", 0.1f, [&] { journal.push_back("A"); });
    // Unlike a coroutine, a delayed call isn't dropped when its object is switched off.
    c.gameObject().SetActive(false);
    StepSeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("A"));
    c.Invoke("B", 0.1f, [&] { journal.push_back("B"); });
    // Destroyed before the 0.1 seconds are up, so B is dropped along with its component.
    Object::Destroy(c.gameObject());
    StepSeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("A"));
}

}  // namespace
}  // namespace hideout::test
