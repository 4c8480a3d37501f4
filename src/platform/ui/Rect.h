#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace hideout {

/// An axis-aligned rectangle, y up: (x, y) is its lower-left corner. Used both in canvas
/// units (a RectTransform's local rect) and in screen pixels (origin at the bottom-left).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    /// The rectangle spanning two corners, in any order.
    static Rect MinMax(const Vector2& a, const Vector2& b) {
        const Vector2 lo = glm::min(a, b);
        const Vector2 hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    /// Edges, corners, centre and size.
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }

    /// Half-open on the max sides, so two buttons that touch never both claim a point.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }

    /// The overlap of the two; zero-sized when they do not overlap.
    Rect Intersect(const Rect& o) const {
        const Vector2 lo = glm::max(min(), o.min());
        const Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    /// The same rectangle moved by `d`.
    Rect Shifted(const Vector2& d) const { return {x + d.x, y + d.y, width, height}; }

    bool operator==(const Rect&) const = default;
};

}  // namespace hideout
