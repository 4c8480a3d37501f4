/*
 * Five cells under one grid, the second switched off, are stepped once to check that slots are
 * numbered over active children alone, then stepped again with all five active. Expected values
 * come from cell size, spacing and padding, with y negative going down.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using GridLayoutGroupTest = HeadlessFixture;

TEST_F(GridLayoutGroupTest, ActiveChildrenFillRowsFromTheTopLeftAndTheRectFitsTheRows) {
    GameObject& list = GameObject::Create("Content");
    list.AddComponent<RectTransform>().SetSizeDelta(Vector2(700.0f, 0.0f));
    auto& grid = list.AddComponent<GridLayoutGroup>();
    grid.cellSize = Vector2(200.0f, 250.0f);
    grid.spacing = Vector2(10.0f, 20.0f);
    grid.constraintCount = 3;
    grid.padding = 5.0f;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        GameObject& o = GameObject::Create("Cell");
        o.transform().SetParent(&list.transform(), false);
        cells.push_back(&o.AddComponent<RectTransform>());
    }
    cells[1]->gameObject().SetActive(false);
    Step();
    // Four cells: three in the first row, one below.
    EXPECT_EQ(cells[0]->anchoredPosition(), Vector2(5.0f, -5.0f));
    // The inactive second cell leaves no gap: slot 1 starts at 5 + 200 + 10 = 215.
    EXPECT_EQ(cells[2]->anchoredPosition(), Vector2(215.0f, -5.0f));
    EXPECT_EQ(cells[3]->anchoredPosition(), Vector2(425.0f, -5.0f));
    // Slot 3 wraps, so y is -(5 + 250 + 20).
    EXPECT_EQ(cells[4]->anchoredPosition(), Vector2(5.0f, -275.0f));
    EXPECT_EQ(cells[4]->sizeDelta(), Vector2(200.0f, 250.0f));
    // Two rows need 5 + 250 + 20 + 250 + 5 = 530.
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->sizeDelta().y, 530.0f);

    cells[1]->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(cells[1]->anchoredPosition(), Vector2(215.0f, -5.0f));
    EXPECT_EQ(cells[4]->anchoredPosition(), Vector2(215.0f, -275.0f));
}

}  // namespace
}  // namespace hideout::test
