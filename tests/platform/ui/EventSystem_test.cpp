/*
 * Checks which graphic a pointer hits and which button a press and release then clicks. Two tables
 * drive the parameterized tests: each row changes a standard scene and states the expected hit or
 * click counts. Single tests cover what a table cannot show well, such as a pointer dragged off a
 * button and back, or a listener that destroys the UI. Later siblings lie on top, so the order in
 * which the scenes make their panels matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ValuesIn;

// ---------------------------------------------------------------------------------------
// Hit testing

// Two overlapping panels on one canvas.
class HitScene : public UiFixture {
public:
    // Members are built in declaration order, so `back` becomes the earlier sibling and `front`
    // covers it. The panels span 100 to 700 and 300 to 900 on both axes, which puts (500, 500)
    // inside both.
    HitScene()
        : canvas(MakeCanvas()),
          back(Panel(canvas, "back", {100, 100, 600, 600})),
          front(Panel(canvas, "front", {300, 300, 600, 600})) {}

    using UiFixture::MakeCanvas;
    using UiFixture::Panel;

    // Both panels cover it.
    const Vector2 overlap = Px(500, 500);
    GameObject& canvas;
    Image& back;
    Image& front;
};

struct HitCase {
    const char* name;
    std::function<void(HitScene&)> change;
    const char* topmost;  // null: nothing is hit
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

// Each row gets its own fixture and thus a new scene, so a change made by one row cannot reach the
// next.
class UiHitTest : public HitScene, public ::testing::WithParamInterface<HitCase> {};
using UiRaycast = HitScene;

TEST_F(UiRaycast, RaycastAllListsTheHitsTopmostFirst) {
    EXPECT_THAT(EventSystem::Get().RaycastAll(overlap), ElementsAre(&front, &back));
    EXPECT_THAT(EventSystem::Get().RaycastAll(Px(1000, 1800)), ElementsAre());
}

TEST_P(UiHitTest, TopmostLiveTargetWins) {
    GetParam().change(*this);
    Graphic* hit = EventSystem::Get().Raycast(overlap);
    // A miss becomes "nothing" on both sides, so null is never dereferenced and a failure prints
    // readable names.
    EXPECT_EQ(hit ? hit->gameObject().name() : "nothing",
              GetParam().topmost ? GetParam().topmost : "nothing");
}

// The lambdas are not members of the fixture; they can call MakeCanvas and Panel because HitScene
// names both in its public part.
const HitCase kHitCases[] = {
    {"later sibling draws on top", [](HitScene&) {}, "front"},
    {"moved behind its sibling", [](HitScene& t) { t.front.transform().SetSiblingIndex(0); },
     "back"},
    {"not a raycast target", [](HitScene& t) { t.front.SetRaycastTarget(false); }, "back"},
    {"object inactive", [](HitScene& t) { t.front.gameObject().SetActive(false); }, "back"},
    {"graphic disabled", [](HitScene& t) { t.front.SetEnabled(false); }, "back"},
    {"group does not block raycasts",
     [](HitScene& t) { t.front.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
     "back"},
    {"group faded out still blocks",
     [](HitScene& t) { t.front.gameObject().AddComponent<CanvasGroup>().SetAlpha(0); }, "front"},
    {"group above lets both through",
     [](HitScene& t) { t.canvas.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, nullptr},
    {"canvas disabled", [](HitScene& t) { t.canvas.GetComponent<Canvas>()->SetEnabled(false); },
     nullptr},
    {"newer canvas with a lower order stays below",
     [](HitScene& t) {
         t.Panel(t.MakeCanvas("under", -1), "below", {0, 0, 1080, 1920});
     },
     "front"},
    {"canvas with a higher order is on top",
     [](HitScene& t) {
         t.Panel(t.MakeCanvas("over", 5), "overlay", {0, 0, 1080, 1920});
     },
     "overlay"},
};
INSTANTIATE_TEST_SUITE_P(Ui, UiHitTest, ValuesIn(kHitCases), CaseName());

// ---------------------------------------------------------------------------------------
// Buttons

// A button with a label, on top of a full-screen button.
class ClickScene : public UiFixture {
public:
    // The counters are declared before the buttons, so they are zero by the time the buttons are
    // wired to them. `behind` is made first and so lies under `button`.
    ClickScene()
        : canvas(MakeCanvas()),
          behind(CountingButton(canvas, "behind", {0, 0, 1080, 1920}, behindClicks)),
          button(CountingButton(canvas, "button", {300, 300, 400, 200}, clicks)) {
        Box(button.gameObject(), "label", {10, 10, 100, 50}).gameObject().AddComponent<Text>();
    }

    GameObject& canvas;
    int behindClicks = 0;
    int clicks = 0;
    Button& behind;
    Button& button;
};

// An empty `before` or `whileHeld` is skipped; the two counts are the totals expected after the
// release.
struct ClickCase {
    const char* name;
    Vector2 down, up;  // canvas units
    std::function<void(ClickScene&)> before, whileHeld;
    int clicks, behindClicks;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class UiClick : public ClickScene, public ::testing::WithParamInterface<ClickCase> {};

const Vector2 kOnButton{500, 400};
const Vector2 kOnLabel{350, 330};
const Vector2 kElsewhere{900, 1500};  // over `behind` only

TEST_P(UiClick, ClickIsPressAndReleaseOverTheSameLiveButton) {
    const ClickCase& c = GetParam();
    if (c.before) c.before(*this);
    Press(Px(c.down.x, c.down.y));
    // Runs between press and release, so a button that was fine when pressed can stop being
    // clickable before the pointer lifts.
    if (c.whileHeld) c.whileHeld(*this);
    Release(Px(c.up.x, c.up.y));
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(behindClicks, c.behindClicks);
}

// A button that is disabled or not interactable still covers `behind`, so neither counter moves.
// Only when its image stops being a raycast target does the press reach `behind` and count there.
// A press and release over different buttons clicks neither.
const ClickCase kClickCases[] = {
    {"press and release on it", kOnButton, kOnButton, {}, {}, 1, 0},
    {"on its label", kOnLabel, kOnLabel, {}, {}, 1, 0},
    {"released elsewhere", kOnButton, kElsewhere, {}, {}, 0, 0},
    {"pressed elsewhere released on it", kElsewhere, kOnButton, {}, {}, 0, 0},
    {"not interactable and still in the way",
     kOnButton,
     kOnButton,
     [](ClickScene& t) { t.button.SetInteractable(false); },
     {},
     0,
     0},
    {"under a group that is not interactable",
     kOnButton,
     kOnButton,
     [](ClickScene& t) {
         t.button.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
     },
     {},
     0,
     0},
    {"button disabled",
     kOnButton,
     kOnButton,
     [](ClickScene& t) { t.button.SetEnabled(false); },
     {},
     0,
     0},
    {"its image lets the pointer through",
     kOnButton,
     kOnButton,
     [](ClickScene& t) { t.button.GetComponent<Image>()->SetRaycastTarget(false); },
     {},
     0,
     1},
    {"made not interactable while held",
     kOnButton,
     kOnButton,
     {},
     [](ClickScene& t) { t.button.SetInteractable(false); },
     0,
     0},
    {"deactivated while held",
     kOnButton,
     kOnButton,
     {},
     [](ClickScene& t) { t.button.gameObject().SetActive(false); },
     0,
     0},
};
INSTANTIATE_TEST_SUITE_P(Ui, UiClick, ValuesIn(kClickCases), CaseName());

using UiPress = UiFixture;

TEST_F(UiPress, HeldButtonShowsPressedOnlyWhileThePointerIsOverIt) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = CountingButton(canvas, "button", {300, 300, 400, 200}, clicks);
    EventSystem& events = EventSystem::Get();
    const Vector2 on = Px(500, 400);
    const Vector2 off = Px(900, 1500);

    Press(on);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(events.pressedButton(), &button);
    // Leaving the button clears the pressed look but does not end the press, so coming back
    // restores it.
    MoveTo(off);
    EXPECT_FALSE(button.isPressed());
    // The press began on the UI, so the world still leaves it alone.
    EXPECT_TRUE(events.IsPointerOverUI());
    MoveTo(on);
    EXPECT_TRUE(button.isPressed());
    Release(off);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 0);

    // Lets a frame pass with the pointer up before the reverse case: a press that starts off the
    // UI, slides onto the button and is released there without a click.
    Step();
    EXPECT_FALSE(events.IsPointerOverUI());
    Press(off);
    EXPECT_FALSE(events.IsPointerOverUI());
    MoveTo(on);
    EXPECT_TRUE(events.IsPointerOverUI());
    Release(on);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPress, ListenerMayDestroyTheWholeUi) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = CountingButton(canvas, "close", {300, 300, 400, 200}, clicks);
    // Sits between two counting listeners, so a total of 2 shows that the rest of the list still
    // runs after the canvas is destroyed.
    button.onClick.AddListener([&canvas] { Object::Destroy(canvas); });
    button.onClick.AddListener([&clicks] { ++clicks; });
    Tap(Px(500, 400));
    Tap(Px(500, 400));
    EXPECT_EQ(clicks, 2);  // both counters on the first tap; the second finds nothing
    EXPECT_TRUE(Canvas::ActiveCanvases().empty());
}

}  // namespace
}  // namespace hideout::test
