/*
 * Turns each active child's place in the order into a column and a row, pins it to the parent's
 * top-left corner, then sets the parent's own height from the row count. LateUpdate only compares
 * the active count with the one Arrange stored, so a change of cell size, spacing or child order
 * alone needs a direct call to Arrange.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void GridLayoutGroup::LateUpdate() {
    int active = 0;
    for (Transform* child : transform().children()) {
        if (child->gameObject().activeSelf()) ++active;
    }
    // The stored count starts at -1, so the first run arranges even with no children.
    if (active != _arranged) Arrange();
}

void GridLayoutGroup::Arrange() {
    const int columns = std::max(1, constraintCount);
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        const int column = placed % columns;
        const int row = placed / columns;
        rect->SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
        rect->SetPivot(Vector2(0.0f, 1.0f));
        rect->SetSizeDelta(cellSize);
        rect->SetAnchoredPosition(
            Vector2(padding + static_cast<float>(column) * (cellSize.x + spacing.x),
                    -padding - static_cast<float>(row) * (cellSize.y + spacing.y)));
        ++placed;
    }
    // Counts children without a RectTransform too, as LateUpdate does; storing `placed` instead
    // would make it arrange again every frame.
    _arranged = 0;
    for (Transform* child : transform().children()) {
        if (child->gameObject().activeSelf()) ++_arranged;
    }
    if (RectTransform* own = GetComponent<RectTransform>()) {
        // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
        const int rows = (placed + columns - 1) / columns;
        const float height = rows > 0 ? 2.0f * padding + static_cast<float>(rows) * cellSize.y +
                                            static_cast<float>(rows - 1) * spacing.y
                                      : 0.0f;
        Vector2 size = own->sizeDelta();
        size.y = height;
        own->SetSizeDelta(size);
    }
}

}  // namespace hideout
