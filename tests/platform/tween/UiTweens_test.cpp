/*
 * Runs the UI tweens for position, fill and fade together on one panel, first with game time
 * stopped and then at normal speed. The scaled tweens must wait through the first stretch and
 * still reach their ends in the second.
 */
#include <gtest/gtest.h>

#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using UiTweening = HeadlessFixture;

TEST_F(UiTweening, PanelsSlideBarsFillAndPopupsFadeToTheirEnds) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&canvas.transform());
    auto& rect = panel.AddComponent<RectTransform>();
    auto& image = panel.AddComponent<Image>();
    auto& group = panel.AddComponent<CanvasGroup>();
    image.SetFillAmount(0.0f);

    UiTweens::AnchorPos(rect, Vector2(0.0f, -300.0f), 0.5f);
    UiTweens::Fill(image, 1.0f, 0.5f);
    UiTweens::Fade(image, 0.25f, 0.5f);
    bool faded = false;
    UiTweens::Fade(group, 0.0f, 0.5f).SetUnscaled(true).OnComplete([&] { faded = true; });
    // Set before any frame runs, so the scaled tweens get no time at all. Stepping 0.6 s leaves a
    // margin over the 0.5 s duration.
    Time::SetTimeScale(0.0f);
    StepSeconds(0.6);
    // Only the unscaled fade runs while the game is paused, as a pause popup's would.
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    Time::SetTimeScale(1.0f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -300.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(image.color().a, 0.25f);
}

}  // namespace
}  // namespace hideout::test
