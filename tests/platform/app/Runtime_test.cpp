/*
 * Drives pointer input through the input layer to the UI. The fixture builds a canvas with one
 * button over the lower half of the screen and counts its clicks, while the tests inject taps,
 * drags and presses and step frames to have them handled.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class RuntimeInput : public HeadlessFixture {
protected:
    RuntimeInput() {
        UseRuntime();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        GameObject& o = GameObject::Create("Button");
        o.transform().SetParent(&canvas.transform(), false);
        auto& rect = o.AddComponent<RectTransform>();
        // The lower half of the screen.
        rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.5f));
        o.AddComponent<Image>();
        button = &o.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(RuntimeInput, ATapOnAButtonClicksItThroughTheInputLayer) {
    Tap(Vector2(270.0f, 200.0f));
    EXPECT_EQ(clicks, 1);
    Tap(Vector2(270.0f, 800.0f));  // the top half has no button
    EXPECT_EQ(clicks, 1);
}

TEST_F(RuntimeInput, ADragThatStartsOnAButtonAndLeavesItDoesNotClick) {
    // The press lands on the button but the release at y = 900 does not, and a click needs both.
    Drag(Vector2(270.0f, 200.0f), Vector2(270.0f, 900.0f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(RuntimeInput, WorldSteeringCanTellTouchesOnTheUiApart) {
    Input::InjectPointerDown(Vector2(270.0f, 200.0f));
    Step();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverUI());
    Input::InjectPointerUp();
    // Gives the release a frame of its own, so the next press counts as a new touch.
    Step();
    Input::InjectPointerDown(Vector2(270.0f, 800.0f));
    Step();
    EXPECT_FALSE(EventSystem::Get().IsPointerOverUI());
    // Shows that the pointer is down, so the false above comes from its place and not from a
    // missing touch.
    EXPECT_TRUE(Input::GetPointerHeld());
}

}  // namespace
}  // namespace hideout::test
