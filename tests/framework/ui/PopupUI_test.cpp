/*
 * Checks the popup base class: its show and hide animations, its closing rules and its single
 * registered instance per class. Popups are built under a canvas, either directly and inactive so
 * that a test can configure them, or from a registered template through UIHelper. Enabling one
 * starts its show; Close starts the hide, after which OnClose fires and the object is deactivated
 * or destroyed. Counters in the fixture record closes and clicks, and the instance slot is checked
 * along the way.
 */
#include "framework/ui/PopupUI.h"

#include <gtest/gtest.h>

#include "framework/ui/UIHelper.h"
#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// Counts the two content hooks, which tell whether a show began and whether its tween reported an
// end.
class TestPopup final : public PopupUI<TestPopup> {
public:
    int willShow = 0;
    int didShow = 0;

protected:
    void WillShowContent() override { ++willShow; }
    void DidShowContent() override { ++didShow; }
};

// Exists only to prove that the instance slot belongs to each class and is not shared through the
// base.
class OtherPopup final : public PopupUI<OtherPopup> {};

class PopupTest : public HeadlessFixture {
protected:
    PopupTest() {
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        popups = &GameObject::Create("Popups");
        popups->transform().SetParent(&canvas->transform(), false);
        popups->AddComponent<RectTransform>();
        Resources::Register("Popups/Test", [this](GameObject& root) { Build(root); });
        Step();
    }
    // The time scale outlives a test, and some tests set it to 0, so it is put back even when one
    // ends early.
    ~PopupTest() override { Time::SetTimeScale(1.0f); }

    // A popup whose window and fade ground are laid out under the canvas; built inactive so a
    // test can set it up before it shows.
    TestPopup& Make(PopUpAnimate kind, bool destroyOnClose) {
        GameObject& root = GameObject::Create("Popup");
        root.SetActive(false);
        root.transform().SetParent(&popups->transform(), false);
        TestPopup& popup = Build(root);
        popup.animate = kind;
        popup.destroyOnClose = destroyOnClose;
        return popup;
    }
    TestPopup& Build(GameObject& root) {
        root.AddComponent<RectTransform>();
        GameObject& ground = GameObject::Create("FadeGround");
        ground.transform().SetParent(&root.transform(), false);
        ground.AddComponent<RectTransform>();
        Image& fade = ground.AddComponent<Image>();
        // Half opacity serves as a marker: a kind that leaves the ground alone still reads .5 in
        // the table below.
        fade.SetAlpha(0.5f);
        GameObject& w = GameObject::Create("Window");
        w.transform().SetParent(&root.transform(), false);
        w.AddComponent<RectTransform>();
        TestPopup& popup = root.AddComponent<TestPopup>();
        popup.window = &w;
        popup.fadeGround = &fade;
        popup.OnClose = [this] { ++closed; };
        popup.buttonClickSound = [this] { ++clicks; };
        return popup;
    }

    static Vector2 Pos(const TestPopup& p) {
        return p.window->GetComponent<RectTransform>()->anchoredPosition();
    }
    static float Scale(const TestPopup& p) { return p.window->transform().localScale().x; }
    static float Fade(const TestPopup& p) { return p.fadeGround->color().a; }

    GameObject* canvas = nullptr;
    GameObject* popups = nullptr;
    int closed = 0;
    int clicks = 0;
};

// One row per animation kind, giving the expected state at three moments.
struct KindCase {
    PopUpAnimate kind;
    const char* name;
    // Right after the popup is enabled, after its show, after its hide.
    Vector2 startPos, shownPos, hiddenPos;
    float startScale, shownScale, hiddenScale;
    // Only FADEIN touches the ground: it starts opaque at 1, clears to 0 when shown and returns to
    // 1 when hidden.
    float startFade, shownFade, hiddenFade;
    // 0 for FADEIN and for the kinds without a tween, which do not report the end of their show.
    int didShow;
    // Whether the close waits for a tween (else it finishes at once).
    bool animatedHide;
};

TEST_F(PopupTest, EveryKindShowsAndHidesToItsEndStateOnRealTimeAndClosesOnce) {
    const Vector2 o(0.0f);
    const KindCase cases[] = {
        {PopUpAnimate::SLIDEDOWN,
         "SLIDEDOWN",
         {0, 2500},
         o,
         {0, 2500},
         1,
         1,
         1,
         .5f,
         .5f,
         .5f,
         1,
         true},
        // Comes in from the left and leaves to the left.
        {PopUpAnimate::SLIDERIGHT,
         "SLIDERIGHT",
         {-1500, 0},
         o,
         {-1500, 0},
         1,
         1,
         1,
         .5f,
         .5f,
         .5f,
         1,
         true},
        {PopUpAnimate::SLIDELEFT,
         "SLIDELEFT",
         {1500, 0},
         o,
         {1500, 0},
         1,
         1,
         1,
         .5f,
         .5f,
         .5f,
         1,
         true},
        {PopUpAnimate::SCALEUP, "SCALEUP", o, o, o, 0, 1, 0, .5f, .5f, .5f, 1, true},
        {PopUpAnimate::SCALEDOWN, "SCALEDOWN", o, o, o, 10, 1, 10, .5f, .5f, .5f, 1, true},
        {PopUpAnimate::FADEIN, "FADEIN", o, o, o, 1, 1, 1, 1, 0, 1, 0, true},
        {PopUpAnimate::NONE, "NONE", o, o, o, 1, 1, 1, .5f, .5f, .5f, 0, false},
        {PopUpAnimate::SCALEROTATE, "SCALEROTATE", o, o, o, 1, 1, 1, .5f, .5f, .5f, 0, false},
        {PopUpAnimate::FADE_SLIDE, "FADE_SLIDE", o, o, o, 1, 1, 1, .5f, .5f, .5f, 0, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for every kind, unlike clicks, which is summed up after the loop.
        closed = 0;
        TestPopup& popup = Make(c.kind, false);
        // Popups move while the game stands still.
        Time::SetTimeScale(0.0f);
        popup.gameObject().SetActive(true);
        EXPECT_TRUE(popup.window->activeSelf());
        EXPECT_EQ(popup.willShow, 1);
        // Checked before any frame has run, so enabling must place the window at its starting
        // point at once; otherwise it would flash in its final place.
        EXPECT_EQ(Pos(popup), c.startPos);
        EXPECT_FLOAT_EQ(Scale(popup), c.startScale);
        EXPECT_FLOAT_EQ(Fade(popup), c.startFade);
        // Longer than the show animation, so the end values can be compared exactly.
        StepSeconds(0.35);
        EXPECT_EQ(Pos(popup), c.shownPos);
        EXPECT_FLOAT_EQ(Scale(popup), c.shownScale);
        EXPECT_FLOAT_EQ(Fade(popup), c.shownFade);
        EXPECT_EQ(popup.didShow, c.didShow);

        popup.Close();
        popup.Close();  // a second tap while closing changes nothing
        Step();
        // One frame is too short for a hide tween, so an animated kind is still open here, while
        // the others have already finished.
        EXPECT_EQ(closed, c.animatedHide ? 0 : 1);
        StepSeconds(0.35);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(popup.gameObject().activeSelf()) << "deactivated, not destroyed";
        EXPECT_EQ(Pos(popup), c.hiddenPos);
        EXPECT_FLOAT_EQ(Scale(popup), c.hiddenScale);
        EXPECT_FLOAT_EQ(Fade(popup), c.hiddenFade);
        // A deactivated popup keeps its slot; only destruction frees it.
        EXPECT_EQ(TestPopup::instance(), &popup);

        // It can be shown again, and closed again.
        popup.gameObject().SetActive(true);
        // Showing again must start from the hidden state, so a window left at 2500 by SLIDEDOWN
        // has to come back to 0.
        StepSeconds(0.35);
        EXPECT_EQ(Pos(popup), c.shownPos);
        popup.Close();
        StepSeconds(0.35);
        EXPECT_EQ(closed, 2);
        // Frees the slot, so that the next kind's popup can register instead of being treated as a
        // copy.
        Object::Destroy(popup.gameObject());
        Step();
    }
    // Nine kinds with two accepted closes each make 18; had the repeated Close clicked too, there
    // would be 27.
    EXPECT_EQ(clicks, 2 * static_cast<int>(std::size(cases)));
}

TEST_F(PopupTest, WithoutAWindowNothingShowsAndACloseFinishesAtOnce) {
    TestPopup& popup = Make(PopUpAnimate::SLIDEDOWN, true);
    popup.window = nullptr;
    popup.gameObject().SetActive(true);
    EXPECT_EQ(popup.willShow, 0);
    Ref<GameObject> object(popup.gameObject());
    // SLIDEDOWN would normally wait for its tween, but with no window to move, the callback fires
    // and the slot empties within this call. The object itself lasts until the frame ends.
    popup.Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(TestPopup::instance(), nullptr);
    Step();
    EXPECT_FALSE(object) << "destroyed at the end of the frame";
}

TEST_F(PopupTest, CloseOnAnInactivePopupDoesNothing) {
    TestPopup& popup = Make(PopUpAnimate::SLIDEDOWN, true);
    popup.gameObject().SetActive(true);
    // Switching the object off is not a close, so no callback is due and the slot stays taken.
    popup.gameObject().SetActive(false);
    popup.Close();
    StepSeconds(0.5);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TestPopup::instance(), &popup);
}

TEST_F(PopupTest, AnAutoClosePopupClosesItselfAfterItsGameTimeWithoutAClick) {
    TestPopup& popup = Make(PopUpAnimate::AUTO_CLOSE, true);
    popup.autoCloseTime = 2.0f;
    popup.gameObject().SetActive(true);
    Time::SetTimeScale(0.0f);
    // Three real seconds at time scale 0 add nothing to the delay of 2.0. The steps that follow
    // bring it to 1.9, still open, and then to 2.1, closed.
    StepSeconds(3.0);
    EXPECT_EQ(closed, 0) << "the delay is game time";
    Time::SetTimeScale(1.0f);
    StepSeconds(1.9);
    EXPECT_EQ(closed, 0);
    StepSeconds(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(clicks, 0);
    Step();
    EXPECT_EQ(TestPopup::instance(), nullptr);
}

TEST_F(PopupTest, OneInstancePerClassAcrossSpawnsAndTheNextSpawnAfterADestroyRegisters) {
    GameObject* first = UIHelper::ShowPopUp("Test");
    ASSERT_NE(first, nullptr);
    // The helper finds the object named "Popups" and parents what it spawns there.
    EXPECT_EQ(first->transform().parent(), &popups->transform());
    TestPopup* registered = TestPopup::instance();
    ASSERT_EQ(registered, first->GetComponent<TestPopup>());

    bool called = false;
    // The template is built a second time while the first popup is still registered. The callback
    // has run by the time the call returns, as the check of called shows.
    GameObject* second = UIHelper::ShowPopUp("Test", nullptr, [&] {
        called = true;
        EXPECT_EQ(TestPopup::instance(), registered) << "the callback sees the registered one";
    });
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(called);
    // Only the component is dropped, so the caller still gets an object back and has to dispose of
    // it.
    EXPECT_EQ(second->GetComponent<TestPopup>(), nullptr) << "the copy lost its popup";
    EXPECT_EQ(TestPopup::instance(), registered);
    // Another class has a slot of its own.
    GameObject& other = GameObject::Create("Other");
    other.AddComponent<OtherPopup>();
    EXPECT_NE(OtherPopup::instance(), nullptr);
    EXPECT_EQ(TestPopup::instance(), registered);

    int onClose = 0;
    // Closing the registered popup does not remove the stripped copy, so that is destroyed
    // separately.
    Object::Destroy(*second);
    registered->Close();
    StepSeconds(0.4);
    EXPECT_EQ(TestPopup::instance(), nullptr);
    GameObject* third =
        UIHelper::ShowPopUpWithCloseCallback<TestPopup>("Test", nullptr, [&] { ++onClose; });
    ASSERT_NE(third, nullptr);
    // With the slot empty again, the new spawn keeps its component and registers.
    EXPECT_EQ(TestPopup::instance(), third->GetComponent<TestPopup>());
    TestPopup::instance()->Close();
    StepSeconds(0.4);
    EXPECT_EQ(onClose, 1);
}

TEST_F(PopupTest, ShowingFailsQuietlyWithoutAPopupsObjectOrATemplate) {
    // Here the parent exists but the template does not; after the destruction below it is the
    // other way round. Both give null.
    EXPECT_EQ(UIHelper::ShowPopUp("NoSuchPopup"), nullptr);
    Object::Destroy(*popups);
    Step();
    EXPECT_EQ(UIHelper::ShowPopUp("Test"), nullptr);
    EXPECT_EQ(TestPopup::instance(), nullptr);
}

}  // namespace
}  // namespace hideout::test
