#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace hideout::test {
namespace {

using UiLayout = UiFixture;

struct Placed {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // pixels at 540 x 960, where a canvas unit is half a pixel
};

RectTransform& Place(GameObject& parent, const Placed& c) {
    GameObject& o = GameObject::Create(c.name);
    o.transform().SetParent(&parent.transform(), false);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.anchoredPosition);
    rt.SetSizeDelta(c.sizeDelta);
    return rt;
}

TEST_F(UiLayout, AnchorsPivotAndSizePlaceARectInTheCanvas) {
    const Placed cases[] = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"centre, pivot top-left, moved",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {10, -20},
         {200, 100},
         {275, 420, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, {480, 900, 50, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {100, 60}, {10, 20, 50, 30}},
        {"stretched over all", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"stretched with margins, moved down",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, -10},
         {-40, -100},
         {10, 20, 520, 910}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {0, 860, 540, 100}},
        {"left column, pivot right",
         {0, 0},
         {0, 1},
         {1, .5f},
         {300, 0},
         {200, -200},
         {50, 50, 100, 860}},
        {"squeezed below nothing",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {-10, 50},
         {270, 467.5f, 0, 25}},
    };
    GameObject& canvas = MakeCanvas();
    for (const Placed& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(Place(canvas, c).ScreenRect(), RectNear(c.screen));
    }
}

TEST_F(UiLayout, ChildrenFollowTheirParentsSizeAndScaleAboutThePivotAtOnce) {
    GameObject& canvas = MakeCanvas();
    // A 400 x 400 popup in the middle, a stretched body with 20-unit margins in it, and a
    // 40-unit close button in the body's top-right corner.
    RectTransform& popup =
        Place(canvas, {"popup", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}, {}});
    RectTransform& body =
        Place(popup.gameObject(), {"body", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {}});
    RectTransform& close =
        Place(body.gameObject(), {"close", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40}, {}});

    EXPECT_THAT(body.rect(), RectNear(Rect{-180, -180, 360, 360}));
    EXPECT_THAT(close.ScreenRect(), RectNear(Rect{340, 550, 20, 20}));

    // Growing the popup moves the corner button with it, with no frame in between.
    popup.SetSizeDelta({600, 400});
    EXPECT_THAT(close.ScreenRect(), RectNear(Rect{390, 550, 20, 20}));

    // A popup tweened to half size shrinks about its centre, children included.
    popup.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_THAT(popup.ScreenRect(), RectNear(Rect{195, 430, 150, 100}));
    EXPECT_THAT(close.ScreenRect(), RectNear(Rect{330, 515, 10, 10}));
    EXPECT_THAT(close.rect(), RectNear(Rect{-40, -40, 40, 40}));
}

struct ScreenCase {
    int width, height;
    ScreenMatchMode mode;
    float match;
    float scale;
    Rect topRightBadge;  // a 100 x 100 badge pinned 20 units from the top-right corner
};

TEST_F(UiLayout, TheCanvasScalesTheReferenceScreenToTheRealOne) {
    const ScreenCase cases[] = {
        {540, 960, ScreenMatchMode::Expand, 0.0f, 0.5f, {480, 900, 50, 50}},
        // A tall phone: the width is the shorter side and sets the scale; the extra height
        // is room at the top.
        {1080, 2400, ScreenMatchMode::Expand, 0.0f, 1.0f, {960, 2280, 100, 100}},
        // A desktop window: the height is the shorter side, the extra width room beside.
        {1920, 1080, ScreenMatchMode::Expand, 0.0f, 0.5625f, {1852.5f, 1012.5f, 56.25f, 56.25f}},
        {800,
         800,
         ScreenMatchMode::Expand,
         0.0f,
         800.0f / 1920.0f,
         {750.0f, 750.0f, 41.66667f, 41.66667f}},
        {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f, {960, 2280, 100, 100}},
        {1080, 2400, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.25f, {930, 2250, 125, 125}},
        // Half way blends the two ratios geometrically: sqrt(1 * 1.25).
        {1080,
         2400,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         1.118034f,
         {945.836f, 2265.836f, 111.8034f, 111.8034f}},
    };
    GameObject& root = MakeCanvas();
    Canvas& canvas = *root.GetComponent<Canvas>();
    RectTransform& badge =
        Place(root, {"badge", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, {}});
    // A RectTransform on the canvas itself is the whole screen whatever it says.
    RectTransform& own = root.AddComponent<RectTransform>();
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        canvas.SetScreenMatchMode(c.mode);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        EXPECT_THAT(badge.ScreenRect(), RectNear(c.topRightBadge));
        EXPECT_THAT(own.ScreenRect(), RectNear(Rect{0, 0, float(c.width), float(c.height)}));
    }
}

}  // namespace
}  // namespace hideout::test
