/*
 * Checks the engine's clocks, that is frame time, game time, real time and fixed steps, and the
 * random generator. Step takes a number of frames and the length of each in seconds, so the tests
 * feed in exact or extreme frame times and compare the clocks with sums worked out by hand. A
 * fixed step lasts 0.02 seconds of game time, which gives the 50 steps per second expected here.
 */
#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class Stepper : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

using Clocks = HeadlessFixture;

TEST_F(Clocks, FixedStepsFollowScaledGameTime) {
    struct Case {
        double frameDelta;
        float scale;
        double seconds;
        int steps;
    };
    // The count depends on game time alone, not on the frame rate: one second at half speed is 0.5
    // of game time, or 25 steps of 0.02.
    const Case cases[] = {
        {1.0 / 60, 1.0f, 1.0, 50}, {1.0 / 30, 1.0f, 1.0, 50},  {0.01, 1.0f, 1.0, 50},
        {1.0 / 60, 0.5f, 1.0, 25}, {1.0 / 60, 2.0f, 1.0, 100}, {1.0 / 60, 0.0f, 1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.frameDelta << " scale " << c.scale);
        // The old engine is destroyed first. Assigning directly would build the new one while the
        // old still exists, and the old one's teardown would then run after the new one's setup.
        engine.reset();
        engine = std::make_unique<Engine>();
        Stepper& s = GameObject::Create("s").AddComponent<Stepper>();
        Time::SetTimeScale(c.scale);
        StepSeconds(c.seconds, c.frameDelta);
        EXPECT_EQ(s.steps, c.steps);
    }
}

TEST_F(Clocks, AFrameAdvancesAtMostAThirdOfASecond) {
    // A stall of five seconds is cut to a third of a second on both clocks, so a long hitch can't
    // set off a flood of fixed steps.
    Step(1, 5.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
}

TEST_F(Clocks, AFixedStepIgnoresHowLongTheFrameReallyTook) {
    engine->SetFixedStep(true);
    // Whatever the real length, each of the four frames counts as a sixtieth of a second, and the
    // cap on long frames plays no part.
    for (double wall : {0.001, 0.05, 0.2, 5.0}) Step(1, wall);
    EXPECT_NEAR(Time::time(), 4.0 / 60.0, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 4.0 / 60.0, 1e-6);
    engine->SetFixedStep(false);
    // 0.25 lies below the cap of a third, so it is added in full now that real time counts again.
    Step(1, 0.25);
    EXPECT_NEAR(Time::time(), 4.0 / 60.0 + 0.25, 1e-6);
}

TEST_F(Clocks, TimeScaleScalesGameTimeOnly) {
    Time::SetTimeScale(0.25f);
    // Ten frames of 0.1 are one real second, and a quarter of that in game time.
    Step(10, 0.1);
    EXPECT_NEAR(Time::time(), 0.25, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.025, 1e-6);
    EXPECT_EQ(Time::frameCount(), 10);
    // A negative scale is held at zero, so game time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(Clocks, InsideAFixedStepTheClocksAreTheFixedOnes) {
    struct Probe : Component {
        // Starting at -1 makes it plain if FixedUpdate was never called.
        float delta = -1, time = -1;
        void FixedUpdate() override {
            delta = Time::deltaTime();
            time = Time::time();
        }
    };
    Probe& p = GameObject::Create("p").AddComponent<Probe>();
    Step(3, 0.05);  // 0.15 s: seven steps, the last at 0.14
    // Read inside the step, deltaTime gives the step's 0.02 and not the frame's 0.05, and time
    // gives 0.14 and not 0.15; the last 0.01 waits for a later frame.
    EXPECT_FLOAT_EQ(p.delta, 0.02f);
    EXPECT_NEAR(p.time, 0.14f, 1e-5);
}

TEST(RandomDraws, SameSeedGivesTheSameDrawsAndRangesHaveTheirBounds) {
    Engine engine;
    // Mixes whole, real and unit draws, so the whole sequence must repeat across the three kinds.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-2.0f, 2.0f));
            out.push_back(Random::value());
        }
        return out;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    // With 2000 draws over three values, missing one by chance is practically impossible.
    bool seen[3] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper bound is excluded
        seen[v] = true;
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(Random::Range(7, 7), 7);
    // An empty or reversed range gives back its lower argument instead of failing.
    EXPECT_EQ(Random::Range(7, 2), 7);
    EXPECT_EQ(Random::Range(-5, -4), -5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    // Both ends of a real range can come out.
    EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
    // The largest 32-bit value maps to exactly 1, which is why ranges of real numbers include
    // their upper end while whole ones don't.
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
}

}  // namespace
}  // namespace hideout::test
