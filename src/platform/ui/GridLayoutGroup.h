#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// Lines up the active children of its rect in rows of `constraintCount` cells of
/// `cellSize`, from the top-left, `spacing` apart, and makes its rect just tall enough for
/// the rows (a scroll view's content then scrolls exactly over them). It lays out again
/// after the frame's updates whenever the number of active children changed.
class GridLayoutGroup final : public Component {
public:
    /// Canvas units of each cell.
    Vector2 cellSize{200.0f};
    /// Gaps between columns (x) and rows (y).
    Vector2 spacing{12.0f};
    /// Cells per row; at least 1.
    int constraintCount = 3;
    /// Room left around the cells, in canvas units.
    float padding = 0.0f;

    void LateUpdate() override;
    /// Places the children now.
    void Arrange();

private:
    int _arranged = -1;
};

}  // namespace hideout
