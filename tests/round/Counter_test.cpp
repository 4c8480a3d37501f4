/*
 * Runs the countdown before a round through simulated frames and checks what it displays, when it
 * releases the player and when the clock starts. The fixture wires a clock object and a screen
 * label into the counter and keeps a second label over the player's head for tests to hand to
 * StartCountingBack. Every test runs one frame before that call, then reads the counter, player
 * and Timer::Instance back.
 */
#include "round/Counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Animator.h"
#include "platform/render/TextMesh.h"
#include "player/PlayerController.h"
#include "round/Timer.h"
#include "support/HeadlessFixture.h"
#include "world/SoundBoard.h"

namespace hideout::test {
namespace {

class CounterTest : public HeadlessFixture {
protected:
    CounterTest() {
        GameObject& clock = GameObject::Create("Timer");
        clock.AddComponent<Timer>();
        GameObject& hud = GameObject::Create("HideCounterText");
        GameObject& player = GameObject::Create("Player");
        player.AddComponent<Animator>();
        this->player = &player.AddComponent<PlayerController>();
        GameObject& label = GameObject::Create("Counter Label");
        label.transform().SetParent(&player.transform(), false);
        overHead = &label.AddComponent<TextMesh>();
        overHead->SetEnabled(false);

        counter = &GameObject::Create("Counter").AddComponent<Counter>();
        counter->timer = &clock;
        counter->hideCounterText = &hud.AddComponent<Text>();
    }

    /// Runs `seconds` of frames, noting each new text the screen label shows.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> shown;
        // The label is sampled before each Step, so the text set by StartCountingBack itself is
        // included. Hidden labels and repeats of the last text are skipped, which reduces 4.9
        // seconds of frames to five entries.
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            const std::string& now = counter->hideCounterText->text();
            if (counter->hideCounterText->gameObject().activeSelf() &&
                (shown.empty() || shown.back() != now)) {
                shown.push_back(now);
            }
            Step();
        }
        return shown;
    }

    Counter* counter = nullptr;
    PlayerController* player = nullptr;
    TextMesh* overHead = nullptr;
};

TEST_F(CounterTest, CountsFiveToOneThenReleasesTheSeekingPlayerAndStartsTheClock) {
    Step();
    EXPECT_FALSE(counter->timer->activeSelf());
    counter->StartCountingBack(false, overHead);
    EXPECT_TRUE(overHead->enabled());
    EXPECT_EQ(overHead->text, "5");

    // Stops a tenth of a second short of the release; the 0.2 seconds stepped afterwards bring the
    // total to 5.1 and past it.
    const std::vector<std::string> shown = Watch(4.9);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"TIME TO HIDE: 5", "TIME TO HIDE: 4", "TIME TO HIDE: 3",
                                        "TIME TO HIDE: 2", "TIME TO HIDE: 1"}));
    EXPECT_FALSE(player->canRun);
    EXPECT_FALSE(counter->timer->activeSelf());

    StepSeconds(0.2);
    EXPECT_TRUE(player->canRun);
    EXPECT_FALSE(counter->hideCounterText->gameObject().activeSelf());
    EXPECT_FALSE(overHead->enabled());
    ASSERT_TRUE(Timer::Instance);
    EXPECT_TRUE(counter->timer->activeSelf());
    EXPECT_TRUE(Timer::Instance->isPlayerTheSeeker);
    EXPECT_TRUE(Timer::Instance->canCountDown);
    EXPECT_EQ(counter->tempTime, 0);
}

TEST_F(CounterTest, NoTimeToHideReleasesAtOnceWithoutALabelOverAnyHead) {
    counter->timeToHide = 0;
    Step();
    // The enemy variant with no seeker and no label over its head: only the clock starts.
    counter->StartCountingBack(true, Ref<TextMesh>());
    // No frame runs between the call and these checks, so with a zero delay the release has to
    // happen inside StartCountingBack. The empty text shows that no count was written.
    EXPECT_FALSE(counter->hideCounterText->gameObject().activeSelf());
    EXPECT_EQ(counter->hideCounterText->text(), "");
    ASSERT_TRUE(Timer::Instance);
    EXPECT_FALSE(Timer::Instance->isPlayerTheSeeker);
    EXPECT_TRUE(Timer::Instance->canCountDown);
    EXPECT_FALSE(player->canRun);
}

TEST_F(CounterTest, PauseHoldsTheCountdown) {
    Step();
    counter->StartCountingBack(false, overHead);
    Time::SetTimeScale(0.0f);
    StepSeconds(10.0);
    EXPECT_EQ(overHead->text, "5");
    EXPECT_FALSE(player->canRun);
    Time::SetTimeScale(1.0f);
    // The pause used up nothing, so the full five seconds are still due, and 5.1 covers them.
    StepSeconds(5.1);
    EXPECT_TRUE(player->canRun);
}

}  // namespace
}  // namespace hideout::test

namespace hideout::test {
namespace {

TEST_F(CounterTest, EachSecondOfTheCountdownTicksAndTheReleaseIsHeard) {
    AudioManager& sound = MakeSoundBoard();
    Step();
    StartCounter ticks(sound.countdownSound);
    StartCounter release(sound.releaseSound);
    counter->StartCountingBack(true, overHead);
    for (int frame = 0; frame < 6 * 60; ++frame) {
        ticks.Look();
        release.Look();
        // Integer division keeps the limit at 0 for up to four ticks and lifts it to 1 at the
        // fifth. Ticks are sampled first, so a release noticed in the same frame as the fifth tick
        // still passes.
        EXPECT_LE(release.starts, ticks.starts / 5) << "released before the last second";
        Step();
    }
    EXPECT_EQ(ticks.starts, 5);
    EXPECT_EQ(release.starts, 1);
}

}  // namespace
}  // namespace hideout::test
