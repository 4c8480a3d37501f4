/*
 * Builds a row from fixed-width items and checks their x after a step, first with an inactive item
 * between two active ones, then with one more item added, which must shift the earlier ones to
 * keep the row centred.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using HorizontalLayoutGroupTest = HeadlessFixture;

RectTransform& Item(GameObject& row, float width) {
    GameObject& o = GameObject::Create("Item");
    o.transform().SetParent(&row.transform(), false);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetSizeDelta(Vector2(width, 40.0f));
    return rect;
}

TEST_F(HorizontalLayoutGroupTest, ActiveChildrenLineUpCentredAndSpawnedOnesJoinBeforeTheyAreDrawn) {
    GameObject& row = GameObject::Create("Row");
    row.AddComponent<RectTransform>().SetSizeDelta(Vector2(600.0f, 40.0f));
    row.AddComponent<HorizontalLayoutGroup>().spacing = 10.0f;
    RectTransform& a = Item(row, 100.0f);
    RectTransform& hidden = Item(row, 500.0f);
    hidden.gameObject().SetActive(false);
    RectTransform& b = Item(row, 60.0f);
    Step();
    // 100 + 10 + 60 wide, centred on the row.
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, -35.0f);
    // The block starts at -85, so this centre is -85 + 100 + 10 + 30 = 55.
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 55.0f);

    RectTransform& c = Item(row, 100.0f);
    Step();
    // Now 100 + 10 + 60 + 10 + 100 = 280 wide, starting at -140, so the first centre is -140 + 50.
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, -90.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(c.anchoredPosition().x, 90.0f);
}

}  // namespace
}  // namespace hideout::test
