/*
 * Checks the message popup from its spawning through UIHelper to its closing by touch, button or
 * timer. The fixture registers a template that builds the popup with counters for sounds and
 * closes, and lays everything out under a canvas so that simulated taps hit real rectangles. The
 * tests then look at the registered instance, which is reused while a message is up and is null
 * after a close.
 */
#include "framework/ui/MessagePopup.h"

#include <gtest/gtest.h>

#include "framework/ui/UIHelper.h"
#include "platform/input/Screen.h"
#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class MessagePopupTest : public HeadlessFixture {
protected:
    MessagePopupTest() {
        UseRuntime();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        GameObject& popups = GameObject::Create("Popups");
        Fill(popups, canvas);
        Resources::Register("Popups/MessagePopup", [this](GameObject& root) { Build(root); });
        // A template whose author forgot the popup component.
        Resources::Register("Popups/SmallMessagePopup",
                            [](GameObject& root) { root.AddComponent<RectTransform>(); });
        Step();
    }

    // Parents the object and stretches it: anchors at the parent's corners with a zero size delta
    // give it exactly the parent's size.
    static RectTransform& Fill(GameObject& o, GameObject& parent) {
        o.transform().SetParent(&parent.transform(), false);
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchors(Vector2(0.0f), Vector2(1.0f));
        rect.SetSizeDelta(Vector2(0.0f));
        return rect;
    }
    // Runs for each spawned copy, so the popup fields and callbacks are wired anew each time,
    // while the counters belong to the fixture and add up across popups.
    void Build(GameObject& root) {
        auto& full = root.AddComponent<RectTransform>();
        full.SetAnchors(Vector2(0.0f), Vector2(1.0f));
        full.SetSizeDelta(Vector2(0.0f));
        GameObject& w = GameObject::Create("Window");
        Fill(w, root);
        w.AddComponent<Image>();
        GameObject& text = GameObject::Create("Message");
        Fill(text, w);
        GameObject& close = GameObject::Create("Close");
        close.transform().SetParent(&w.transform(), false);
        auto& rect = close.AddComponent<RectTransform>();
        // Large enough for a tap at the screen's centre, yet well clear of the one in the corner.
        rect.SetSizeDelta(Vector2(200.0f));
        close.AddComponent<Image>();
        MessagePopup& popup = root.AddComponent<MessagePopup>();
        popup.window = &w;
        popup.message = &text.AddComponent<Text>();
        popup._closeBtn = &close.AddComponent<Button>();
        popup.gameButtonSound = [this] { ++sounds; };
        popup.OnClose = [this] { ++closed; };
    }
    static Vector2 Centre() {
        return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) *
               0.5f;
    }
    // Inside the full-screen window but outside the close button.
    static Vector2 Corner() { return Vector2(20.0f); }

    int sounds = 0;
    int closed = 0;
};

TEST_F(MessagePopupTest, ASecondMessageGoesToTheRegisteredPopup) {
    UIHelper::ShowMessage("first", true);
    MessagePopup* popup = MessagePopup::instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->message->text(), "first");
    EXPECT_TRUE(popup->_closeBtn->gameObject().activeSelf());
    UIHelper::ShowMessage("second", false);
    // The same pointer shows that the second message changed the open popup instead of spawning
    // another.
    EXPECT_EQ(MessagePopup::instance(), popup);
    EXPECT_EQ(popup->message->text(), "second");
    EXPECT_FALSE(popup->_closeBtn->gameObject().activeSelf());
}

TEST_F(MessagePopupTest, ATouchClosesItOnlyWhenItHasNoCloseButton) {
    UIHelper::ShowMessage("with button", true);
    // Lets the show animation end before the popup is tapped.
    StepSeconds(0.4);
    Tap(Corner());
    StepSeconds(0.4);
    EXPECT_EQ(closed, 0) << "a touch beside the button";
    Tap(Centre());
    StepSeconds(0.4);
    EXPECT_EQ(closed, 1) << "the close button";
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(MessagePopup::instance(), nullptr);

    UIHelper::ShowMessage("no button", false);
    StepSeconds(0.4);
    Tap(Corner());
    StepSeconds(0.4);
    // The counters still include the first message, so this tap accounts for the step from 1 to 2.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(sounds, 2);
}

TEST_F(MessagePopupTest, UpdateMsgCountsTheAutoCloseAgainFromNow) {
    UIHelper::ShowMessage("one", false);
    MessagePopup* popup = MessagePopup::instance();
    ASSERT_NE(popup, nullptr);
    // Set up as an auto-closing notice: shown again so its delay starts.
    popup->gameObject().SetActive(false);
    popup->animate = PopUpAnimate::AUTO_CLOSE;
    popup->autoCloseTime = 1.0f;
    popup->gameObject().SetActive(true);
    StepSeconds(0.8);
    // With a delay of 1.0, the first count would end 0.2 seconds from here. Starting again at 0.8
    // moves the close to 1.8: still open at 1.6, closed at 1.9.
    popup->UpdateMsg("two");
    StepSeconds(0.8);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(popup->message->text(), "two");
    StepSeconds(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, 0) << "the auto-close goes through the base's silent close";
}

TEST_F(MessagePopupTest, ASmallMessageWithoutAMessagePopupSetsNothing) {
    UIHelper::ShowSmallMessage("lost");
    // The small template has no MessagePopup component, so the call must cope without one and
    // leave the instance slot empty.
    EXPECT_EQ(MessagePopup::instance(), nullptr);
}

}  // namespace
}  // namespace hideout::test
