/*
 * Checks that a played dip lowers the global time scale for a moment and gives back the scale it
 * found, and that cutting it short also restores full speed. The tests step frames over a span of
 * real time and keep the lowest scale seen. Scale and preferences are shared state, so the fixture
 * resets them around each test.
 */
#include "world/SlowMotion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class SlowMotionTest : public HeadlessFixture {
protected:
    SlowMotionTest() {
        PlayerPrefs::DeleteAll();
        beat = &GameObject::Create("Player").AddComponent<SlowMotion>();
        Step();
    }
    ~SlowMotionTest() override {
        settings::SetReducedMotion(false);
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    // Steps `seconds` of real time; the lowest time scale any frame ran at.
    float LowestOver(double seconds) {
        float lowest = Time::timeScale();
        const double end = Time::unscaledTime() + seconds;
        // Measured on the unscaled clock, because game time stands still at scale 0 and the paused
        // case would never leave the loop.
        while (Time::unscaledTime() < end) {
            Step();
            lowest = std::min(lowest, Time::timeScale());
        }
        return lowest;
    }

    SlowMotion* beat = nullptr;
};

TEST_F(SlowMotionTest, DipsAndIsBackAtFullSpeedWithinItsRealTimeUnlessTheGameMayNotBeSlowed) {
    struct Case {
        const char* what;
        bool reducedMotion;
        float scaleBefore;
        float lowest;
    };
    for (const Case c :
         {Case{"a running game", false, 1.0f, 0.3f}, Case{"reduced motion", true, 1.0f, 1.0f},
          Case{"a paused game", false, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.what);
        settings::SetReducedMotion(c.reducedMotion);
        Time::SetTimeScale(c.scaleBefore);
        const float gameBefore = Time::time();
        beat->Play();
        // Eased down, held and eased back: 0.67 s of real time.
        EXPECT_NEAR(LowestOver(0.7), c.lowest, 1e-4f);
        EXPECT_EQ(Time::timeScale(), c.scaleBefore) << "exactly where it was";
        EXPECT_FALSE(beat->IsPlaying());
        // Just the running game dips, so only there must game time fall behind the 0.7 s of real
        // time.
        if (c.lowest < c.scaleBefore) {
            EXPECT_LT(Time::time() - gameBefore, 0.5f) << "the game ran slow";
        }
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(SlowMotionTest, ADipCutShortLeavesTheGameAtFullSpeed) {
    struct Case {
        const char* how;
        void (*cut)(SlowMotion&);
    };
    for (const Case c :
         {Case{"stopped", [](SlowMotion& b) { b.Stop(); }},
          Case{"deactivated", [](SlowMotion& b) { b.gameObject().SetActive(false); }},
          Case{"destroyed", [](SlowMotion& b) { Object::Destroy(b.gameObject()); }}}) {
        SCOPED_TRACE(c.how);
        // A new object for each case, since the previous one was left stopped, inactive or
        // destroyed.
        SlowMotion& dip = GameObject::Create("Beat").AddComponent<SlowMotion>();
        Step();
        dip.Play();
        // 0.2 s of the 0.67 s leaves the dip under way, which the assertion confirms before the
        // cut.
        LowestOver(0.2);
        ASSERT_LT(Time::timeScale(), 1.0f);
        c.cut(dip);
        // From here on `dip` must not be used: the last case has destroyed its object.
        Step();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(LowestOver(0.6), 1.0f) << "nothing left writing the scale";
    }
}

}  // namespace
}  // namespace hideout::test
