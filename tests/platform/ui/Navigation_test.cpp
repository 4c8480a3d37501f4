#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace hideout::test {
namespace {

// Four buttons in a square, a fifth under a cover, a sixth that cannot be pressed:
//
//   A  B
//   C  D
//   E (covered)   F (not interactable)
class NavigationScene : public UiFixture {
protected:
    NavigationScene() {
        EventSystem::Get().SetKeySource([this] {
            const NavigationKeys pressed = keys;
            keys = {};
            return pressed;
        });
        GameObject& canvas = MakeCanvas();
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        const Rect places[] = {{100, 1500, 300, 150}, {600, 1500, 300, 150}, {100, 1000, 300, 150},
                               {600, 1000, 300, 150}, {100, 500, 300, 150},  {600, 500, 300, 150}};
        for (int i = 0; i < 6; ++i) {
            buttons.push_back(&CountingButton(canvas, names[i], places[i], clicks[i]));
        }
        Panel(canvas, "cover", {50, 450, 400, 250});
        buttons[5]->SetInteractable(false);
    }

    void Press(NavigationKeys pressed) {
        keys = pressed;
        Step();
    }
    std::string Focused() const {
        Button* b = EventSystem::Get().focusedButton();
        return b ? b->gameObject().name() : "";
    }

    NavigationKeys keys;
    std::vector<Button*> buttons;
    int clicks[6] = {};
};

const NavigationKeys kLeft{true, false, false, false, false, false};
const NavigationKeys kRight{false, true, false, false, false, false};
const NavigationKeys kUp{false, false, true, false, false, false};
const NavigationKeys kDown{false, false, false, true, false, false};
const NavigationKeys kSubmit{false, false, false, false, true, false};
const NavigationKeys kCancel{false, false, false, false, false, true};

TEST_F(NavigationScene, ArrowsWalkTheButtonsOnShowAndSubmitClicksTheFocusedOne) {
    EXPECT_EQ(Focused(), "");
    // The first key only shows where the focus is: the top-left button, nothing clicked.
    Press(kDown);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(EventSystem::Get().focusVisible());
    struct Move {
        NavigationKeys key;
        const char* to;
    };
    // E is covered and F cannot be pressed: neither takes the focus.
    const Move walk[] = {{kRight, "B"}, {kDown, "D"}, {kDown, "D"}, {kLeft, "C"},
                         {kDown, "C"},  {kUp, "A"},   {kLeft, "A"}};
    for (const Move& move : walk) {
        Press(move.key);
        EXPECT_EQ(Focused(), move.to);
    }
    Press(kSubmit);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1] + clicks[2] + clicks[3] + clicks[4] + clicks[5], 0);
}

TEST_F(NavigationScene, AScreensFirstButtonTakesTheFocusAndKeepsItWhenAnotherScreenGoes) {
    buttons[3]->SetFirstFocus(true);
    Press(kSubmit);
    EXPECT_EQ(Focused(), "D");
    EXPECT_EQ(clicks[3], 0);
    Press(kLeft);
    buttons[2]->gameObject().SetActive(false);
    Step();
    // Its button left the screen: the focus lands on the screen's first button again.
    EXPECT_EQ(Focused(), "D");
    Press(kSubmit);
    EXPECT_EQ(clicks[3], 1);
}

TEST_F(NavigationScene, APointerPressHidesTheFocusUntilTheNextKey) {
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(Focused(), "B");
    Tap(Px(750, 1075));  // on D
    EXPECT_EQ(clicks[3], 1);
    EXPECT_FALSE(EventSystem::Get().focusVisible());
    // Back on the keys: the first shows the focus where it was, the next acts.
    Press(kSubmit);
    EXPECT_EQ(clicks[1], 0);
    Press(kSubmit);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(NavigationScene, CancelAlwaysGoesBackButTheArrowsRestWhileSwitchedOff) {
    int backs = 0;
    EventSystem::Get().SetCancelHandler([&backs] { ++backs; });
    EventSystem::Get().SetNavigationEnabled(false);
    Press(kDown);
    Press(kSubmit);
    EXPECT_EQ(Focused(), "");
    Press(kCancel);
    EXPECT_EQ(backs, 1);
    EventSystem::Get().SetNavigationEnabled(true);
    Press(kDown);
    EXPECT_EQ(Focused(), "A");
}

// The movement keys steer by a drag from the screen's centre; a button there must not feel it.
TEST_F(NavigationScene, TheMovementKeysDragPressesNoButton) {
    GameObject& canvas = *GameObject::Find("Canvas");
    int centre = 0;
    CountingButton(canvas, "centre", {440, 860, 200, 200}, centre);
    PointerState drag;
    drag.fromKeys = true;
    drag.position = Vector2(270.0f, 480.0f);
    EventSystem::Get().SetPointerSource([&drag] { return drag; });
    drag.held = drag.down = true;
    Step();
    EXPECT_FALSE(EventSystem::Get().IsPointerOverUI());
    drag.down = false;
    Step();
    drag.held = false;
    drag.up = true;
    Step();
    EXPECT_EQ(centre, 0);
}

}  // namespace
}  // namespace hideout::test
