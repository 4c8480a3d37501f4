#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

/// The root of a UI: the whole screen, measured in canvas units of a portrait 1080 x 1920
/// reference screen and scaled to the real one. Its children are laid out by their
/// RectTransforms and drawn by UiRenderer, back to front in hierarchy order.
///
/// The scale blends (geometrically) the width ratio and the height ratio by
/// `matchWidthOrHeight`. The default, 0, follows the width: phones are taller than 9:16 far
/// more often than wider, and matching the width gives the extra height to the layout as
/// room above and below, while nothing anchored to a side can be pushed off the screen.
///
/// A canvas nested under another object still covers the whole screen; nest one only to give
/// part of a UI its own `sortingOrder`. CanvasGroups above it still apply.
class Canvas final : public Component {
public:
    /// The reference screen the layout is written for, in canvas units.
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    /// Default (1080, 1920).
    const Vector2& referenceResolution() const { return _referenceResolution; }
    /// Non-positive components are refused (kept as they were).
    void SetReferenceResolution(const Vector2& r);
    /// 0 scales by the width ratio, 1 by the height ratio, between blends. Default 0.
    float matchWidthOrHeight() const { return _match; }
    /// Clamped to [0, 1].
    void SetMatchWidthOrHeight(float match) { _match = Math::Clamp01(match); }
    /// Canvases are drawn in increasing order (the highest on top, and hit first); equal
    /// orders go by creation order. Default 0.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Screen pixels per canvas unit, for the current screen size.
    float scaleFactor() const;
    /// The screen in canvas units.
    Vector2 size() const;
    /// The canvas's placement: the whole screen, local (0, 0) at its bottom-left.
    RectPlacement RootPlacement() const;

    /// The enabled canvases on active objects, in drawing order.
    static std::vector<Canvas*> ActiveCanvases();

    /// Enabled canvases are listed for drawing and hit testing.
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _referenceResolution{kReferenceWidth, kReferenceHeight};
    float _match = 0.0f;
    int _sortingOrder = 0;
};

}  // namespace hideout
