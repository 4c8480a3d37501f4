#include "framework/ui/DelayedReveal.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// A lose panel shown at the catch stays unseen and untappable for its beat, then fades in,
// and does so again each time it is shown.
TEST_F(HeadlessFixture, ARevealedPanelWaitsItsBeatThenFadesInEachTimeItIsShown) {
    GameObject& panel = GameObject::Create("EndPanel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    DelayedReveal& reveal = panel.AddComponent<DelayedReveal>();
    reveal.beat = 0.5f;
    reveal.fade = 0.2f;
    panel.SetActive(false);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        panel.SetActive(true);
        EXPECT_EQ(group.alpha(), 0.0f);
        EXPECT_FALSE(group.interactable());
        StepSeconds(0.4);
        EXPECT_EQ(group.alpha(), 0.0f);
        EXPECT_FALSE(group.interactable());
        StepSeconds(0.2);
        EXPECT_GT(group.alpha(), 0.0f);
        EXPECT_LT(group.alpha(), 1.0f);
        EXPECT_TRUE(group.interactable());
        StepSeconds(0.2);
        EXPECT_EQ(group.alpha(), 1.0f);
        panel.SetActive(false);
    }
    // Real time: a paused game does not hold the panel back.
    Time::SetTimeScale(0.0f);
    panel.SetActive(true);
    StepSeconds(0.8);
    EXPECT_EQ(group.alpha(), 1.0f);
}

}  // namespace
}  // namespace hideout::test
