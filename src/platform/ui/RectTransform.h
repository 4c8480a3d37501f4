#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace hideout {

class Canvas;
class RectTransform;

/// Where a rect lands on the screen: its local rect and the map from its local units to
/// screen pixels (screen = origin + scale * local, y up).
struct RectPlacement {
    /// In the node's own units, its pivot at (0, 0); a canvas's starts at (0, 0) instead.
    Rect rect;
    /// Screen position of the local (0, 0).
    Vector2 origin{0.0f};
    /// Screen pixels per local unit: the canvas scale times every localScale on the way.
    Vector2 scale{1.0f};

    Vector2 ToScreen(const Vector2& local) const { return origin + scale * local; }
    /// `rect` on the screen, in pixels.
    Rect ScreenRect() const { return Rect::MinMax(ToScreen(rect.min()), ToScreen(rect.max())); }
    /// The placement of `child` laid out inside this one.
    RectPlacement Child(const RectTransform& child) const;
};

/// Lays a UI object out in 2D inside its parent rect, in canvas units. The parent rect is
/// that of the nearest ancestor with a RectTransform or a Canvas (a canvas covers the
/// screen); with neither, the screen itself at one unit per pixel.
///
/// The anchors are fractions of the parent rect: equal anchors pin the rect to a point, and
/// `sizeDelta` is its size; apart, the rect stretches between them and `sizeDelta` is what it
/// has beyond that. `anchoredPosition` moves the pivot from the anchor point (for stretched
/// anchors, the point between them that the pivot names). The Transform's localScale (x, y)
/// scales the rect and its children about the pivot.
/// @warning Layout ignores the Transform's position and rotation: UI does not rotate.
///
/// Nothing is cached, so every query sees the latest anchors, scales and screen size; a query
/// costs a walk up the parents.
class RectTransform final : public Component {
public:
    /// Lower-left anchor, fractions of the parent rect. Default (0.5, 0.5).
    const Vector2& anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& a) { _anchorMin = a; }
    /// Upper-right anchor. Default (0.5, 0.5).
    const Vector2& anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& a) { _anchorMax = a; }
    /// Both anchors at once.
    void SetAnchors(const Vector2& min, const Vector2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    /// The point the rect is placed, scaled and filled about, as fractions of its own size.
    /// Default (0.5, 0.5).
    const Vector2& pivot() const { return _pivot; }
    void SetPivot(const Vector2& p) { _pivot = p; }
    /// The pivot's offset from the anchor point, in canvas units.
    const Vector2& anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& p) { _anchoredPosition = p; }
    /// Size beyond what the anchors span, in canvas units. Default (100, 100).
    const Vector2& sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& s) { _sizeDelta = s; }

    /// The local rect, its pivot at (0, 0), in canvas units, before localScale. A size that
    /// would come out negative is taken as 0.
    Rect rect() const { return RectIn(ParentPlacement().rect.size()); }
    /// The rect on the screen in pixels, origin at the bottom-left, with every parent's
    /// layout and scale applied.
    Rect ScreenRect() const { return Placement().ScreenRect(); }
    /// This rect's placement on the screen.
    RectPlacement Placement() const;
    /// The placement of the rect this one is laid out in.
    RectPlacement ParentPlacement() const;
    /// The local rect inside a parent of `parentSize`.
    Rect RectIn(const Vector2& parentSize) const;

    /// The canvas this rect is laid out in (its own object's, or the nearest ancestor's).
    Canvas* canvas() const;

private:
    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f};
};

}  // namespace hideout
