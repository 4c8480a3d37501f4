#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace hideout::test {
namespace {

// A vertical list: a 600 x 800 viewport at (100, 400) and a 2400-unit content of twelve
// 200-unit rows, each a button. The content can move up by 1600 units (800 pixels).
class UiScroll : public UiFixture {
protected:
    UiScroll() : canvas(MakeCanvas()) {
        Image& view = Panel(canvas, "list", {100, 400, 600, 800});
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = &Row(view.gameObject(), "content", 0, 2400);
        scroll->SetContent(content);
        clicks.resize(12);
        for (int i = 0; i < 12; ++i) {
            RectTransform& row =
                Row(content->gameObject(), "row" + std::to_string(i), -200 * i, 200);
            rows.push_back(&row);
            row.gameObject().AddComponent<Image>();
            row.gameObject().AddComponent<Button>().onClick.AddListener([this, i] { ++clicks[i]; });
        }
    }

    // Stretched across its parent, hanging from its top at `top`, `height` tall.
    RectTransform& Row(GameObject& parent, const std::string& name, float top, float height) {
        RectTransform& rt = Box(parent, name, {});
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetAnchoredPosition({0, top});
        rt.SetSizeDelta({0, height});
        return rt;
    }

    float Scrolled() const { return content->anchoredPosition().y; }
    Vector2 Centre(int row) const { return rows[static_cast<size_t>(row)]->ScreenRect().center(); }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks) n += c;
        return n;
    }

    GameObject& canvas;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<int> clicks;
};

TEST_F(UiScroll, DragMovesTheContentWithTheFingerAndCancelsTheClick) {
    scroll->SetInertia(false);
    Swipe(Centre(1), Centre(1) + Vector2(0, 100));
    EXPECT_FLOAT_EQ(Scrolled(), 200.0f);  // 100 pixels are 200 canvas units
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f - 200.0f / 1600.0f);
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_EQ(EventSystem::Get().draggedScrollRect(), nullptr);

    // A wobble within the threshold is still a tap, on the row now under the finger.
    Press(Centre(4));
    MoveTo(Centre(4) + Vector2(3, 4));
    Release(Centre(4) + Vector2(3, 4));
    EXPECT_EQ(clicks[4], 1);
    EXPECT_EQ(TotalClicks(), 1);
}

TEST_F(UiScroll, DraggingPastTheEndHoldsAtTheBoundOrStretchesAndSpringsBack) {
    struct Mode {
        ScrollRect::MovementType type;
        bool holds;
    };
    for (const Mode mode : {Mode{ScrollRect::MovementType::Clamped, true},
                            Mode{ScrollRect::MovementType::Elastic, false}}) {
        SCOPED_TRACE(mode.holds ? "clamped" : "elastic");
        scroll->SetMovementType(mode.type);
        // Pull the top of the list down by 300 pixels (600 units) and hold it there.
        const Vector2 from = Centre(0);
        const Vector2 to = from - Vector2(0, 300);
        Swipe(from, to, 5, false);
        if (mode.holds) {
            EXPECT_FLOAT_EQ(Scrolled(), 0.0f);
        } else {
            EXPECT_LT(Scrolled(), -10.0f);
            EXPECT_GT(Scrolled(), -600.0f);  // resisted
        }
        Release(to);
        StepSeconds(1);
        EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
        EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    }
}

TEST_F(UiScroll, FlingCoastsAfterReleaseThenStopsWithinBounds) {
    Swipe(Centre(2), Centre(2) + Vector2(0, 150), 3);
    const float released = Scrolled();
    Step();
    EXPECT_GT(Scrolled(), released);
    StepSeconds(5);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    EXPECT_GT(Scrolled(), released);
    EXPECT_LE(Scrolled(), 1600.0f);

    // A far harder fling runs into the end of the list and stops there.
    for (int i = 0; i < 3; ++i) Swipe(Px(400, 500), Px(400, 1150), 2);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(Scrolled(), 1600.0f);
}

TEST_F(UiScroll, WheelScrollsBySteps) {
    const Vector2 inside = Centre(1);
    Wheel(inside, {0, -1});  // toward the user: further down the list
    EXPECT_FLOAT_EQ(Scrolled(), 80.0f);
    Wheel(inside, {0, -100});
    EXPECT_FLOAT_EQ(Scrolled(), 1600.0f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);
    Wheel(inside, {0, 2});
    EXPECT_FLOAT_EQ(Scrolled(), 1440.0f);
    Wheel(Px(900, 1500), {0, 5});  // outside the list
    EXPECT_FLOAT_EQ(Scrolled(), 1440.0f);
}

TEST_F(UiScroll, NormalizedPositionReadsAndMovesTheView) {
    EXPECT_EQ(scroll->normalizedPosition(), Vector2(0, 1));  // at the top, nothing sideways
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(Scrolled(), 1200.0f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-6f);
    scroll->SetNormalizedPosition({0, 7});
    EXPECT_FLOAT_EQ(Scrolled(), 0.0f);
}

TEST_F(UiScroll, RowsOutsideTheViewportAreNeitherHitNorClicked) {
    EventSystem& events = EventSystem::Get();
    const Vector2 topRow = Centre(0);
    EXPECT_EQ(events.Raycast(topRow), rows[0]->gameObject().GetComponent<Image>());
    // Scrolled up by half a row, the top row sticks out above the viewport.
    scroll->SetNormalizedPosition({0, 1.0f - 100.0f / 1600.0f});
    const Vector2 aboveView = Centre(0) + Vector2(0, 40);
    EXPECT_GT(aboveView.y, 600.0f);
    EXPECT_EQ(events.Raycast(aboveView), nullptr);
    Tap(aboveView);
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(UiScroll, ContentThatShrinksIsBroughtBackWithinBounds) {
    scroll->SetNormalizedPosition({0, 0});
    content->SetSizeDelta({0, 1000});  // rows removed
    Step();
    EXPECT_FLOAT_EQ(Scrolled(), 200.0f);
    content->SetSizeDelta({0, 500});  // shorter than the view: back to the top
    Step();
    EXPECT_FLOAT_EQ(Scrolled(), 0.0f);
}

}  // namespace
}  // namespace hideout::test
