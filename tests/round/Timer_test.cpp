/*
 * Runs the round clock in a small scene and checks its display, its restart and the verdict when
 * time is up. MakeTimer builds the clock with its bar and label and steps one frame; after that a
 * test may overwrite tempTimerFloat or the role, and then calls StartCountingDown. The time-up
 * test also builds the GameManager, counter and player, where the verdict can be read.
 */
#include "round/Timer.h"

#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "round/HiderCounter.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class TimerTest : public HeadlessFixture {
protected:
    // The label is not handed to the timer: timerText is expected to be set, and tempTimerFloat to
    // hold the full round, once the Step here has run.
    Timer& MakeTimer(int endAfterSeconds) {
        GameObject& object = GameObject::Create("Timer");
        Timer& timer = object.AddComponent<Timer>();
        timer.endAfterSeconds = endAfterSeconds;
        GameObject& bar = GameObject::Create("Fill");
        bar.transform().SetParent(&object.transform(), false);
        timer.timerFillImage = &bar.AddComponent<Image>();
        GameObject& label = GameObject::Create("Seconds");
        label.transform().SetParent(&object.transform(), false);
        label.AddComponent<Text>();
        Step();
        return timer;
    }
};

TEST_F(TimerTest, ARoundStartsFullAndShowsWholeSeconds) {
    Timer& timer = MakeTimer(20);
    ASSERT_TRUE(timer.timerText);
    EXPECT_FLOAT_EQ(timer.tempTimerFloat, 20.0f);
    timer.StartCountingDown();
    StepSeconds(0.5);
    EXPECT_EQ(timer.timerText->text(), "20");  // 19.5 rounds away from zero
    // 0.02 of the bar is 0.4 s of this round, slack for where the frames fall.
    EXPECT_NEAR(timer.timerFillImage->fillAmount(), 19.5f / 20.0f, 0.02f);
}

TEST_F(TimerTest, ARevivedClockRestartsWithAtLeastHalfTheRound) {
    struct Case {
        int round;
        float left, expected;
    };
    // Half the round is the floor: 3 s of 20 becomes 10, while 15 stays. The 25 s rows pin the
    // boundary: 12.2 is kept although it is below 12.5, and 11.9 is raised to 12.5, which fits a
    // threshold of 12, the whole-number half of 25.
    for (const Case c : {Case{20, 3.0f, 10.0f}, Case{20, 15.0f, 15.0f}, Case{25, 12.2f, 12.2f},
                         Case{25, 11.9f, 12.5f}, Case{20, -0.01f, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << c.round << " s round, " << c.left << " s left");
        Timer& timer = MakeTimer(c.round);
        timer.tempTimerFloat = c.left;
        timer.StartCountingDown();
        EXPECT_FLOAT_EQ(timer.tempTimerFloat, c.expected);
        EXPECT_TRUE(timer.canCountDown);
        // The Step lets the destruction finish, so the next case does not run beside this clock.
        Object::Destroy(timer.gameObject());
        Step();
    }
}

TEST_F(TimerTest, TimeUpDecidesByTheCatchCount) {
    struct Case {
        bool playerSeeks;
        int catches;
        bool won;
    };
    // The target is 4: a seeking player needs all four; a hiding one wins whatever was caught.
    for (const Case c : {Case{true, 4, true}, Case{true, 3, false}, Case{true, 6, true},
                         Case{false, 0, true}, Case{false, 5, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.playerSeeks ? "seek" : "hide") << ", " << c.catches << " caught");
        GameObject& round = GameObject::Create("Round");
        GameManager& manager = round.AddComponent<GameManager>();
        HiderCounter& tally = round.AddComponent<HiderCounter>();
        // The counter holds the index of the last catch, so nobody caught is -1 and four caught is
        // 3.
        tally.countDot = c.catches - 1;
        GameObject& body = GameObject::Create("Player");
        Animator& pose = body.AddComponent<Animator>();
        body.AddComponent<PlayerController>().canRun = true;
        Timer& timer = MakeTimer(1);
        timer.isPlayerTheSeeker = c.playerSeeks;
        timer.StartCountingDown();

        StepSeconds(1.1);
        EXPECT_EQ(manager.cleared, c.won);
        EXPECT_EQ(manager.gameIsOver, !c.won);
        // rfind from position 0 is a prefix test: the state's name may go on after "Won" or
        // "Lost".
        EXPECT_EQ(pose.currentState().rfind(c.won ? "Won" : "Lost", 0), 0u) << pose.currentState();
        EXPECT_FALSE(timer.canCountDown);
        EXPECT_FLOAT_EQ(timer.timerFillImage->fillAmount(), 0.0f);

        Object::Destroy(round);
        Object::Destroy(body);
        Object::Destroy(timer.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace hideout::test
