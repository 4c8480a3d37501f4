/*
 * Checks that a delayed action tied to a component counts game time and is dropped when its owner
 * is deactivated. Wait() starts a 0.75 second delay on the panel's component, and the tests then
 * step frames while changing the time scale or the panel's active state.
 */
#include "framework/util/ComponentExtension.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class ComponentExtensionTest : public HeadlessFixture {
protected:
    ComponentExtensionTest() {
        panel = &GameObject::Create("Panel");
        owner = &AddRecorder(*panel, journal, "panel");
        Step();
    }
    ~ComponentExtensionTest() override { Time::SetTimeScale(1.0f); }

    void Wait() {
        start = Time::time();
        ComponentExtension::ActionWaitForSeconds(*owner, 0.75f, [this] {
            ++fired;
            firedAt = Time::time();
        });
    }

    GameObject* panel = nullptr;
    Component* owner = nullptr;
    int fired = 0;
    double start = 0.0;
    double firedAt = 0.0;
};

TEST_F(ComponentExtensionTest, TheActionRunsOnceAfterItsGameTimeAndHoldsWhileTimeIsFrozen) {
    Wait();
    // At 1/60 second a frame, 30 frames are 0.5 s, so 0.25 s is still owed when time freezes.
    Step(30);
    Time::SetTimeScale(0.0f);
    Step(120);
    EXPECT_EQ(fired, 0) << "ran while the time scale was 0";
    Time::SetTimeScale(1.0f);
    Step(120);
    EXPECT_EQ(fired, 1);
    // The action can only run on a frame, so it may be up to one frame late; 1e-6 absorbs
    // rounding.
    EXPECT_NEAR(firedAt - start, 0.75, 1.0 / 60.0 + 1e-6);
}

TEST_F(ComponentExtensionTest, ADeactivatedOwnerNeverRunsTheAction) {
    Wait();
    Step(20);
    panel->SetActive(false);
    // Longer than the rest of the wait, as is the active stretch after it, so a wait that merely
    // paused would show up.
    Step(60);
    panel->SetActive(true);
    Step(60);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace hideout::test
