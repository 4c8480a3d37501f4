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
/// By default (`ScreenMatchMode::Expand`) the scale is the smaller of the width ratio and the
/// height ratio: the whole reference screen always fits, and a screen of another shape gives
/// the layout extra room on the long side (above and below on a tall phone, left and right
/// on a desktop window), so nothing laid out for the reference can overlap or leave the
/// screen. `ScreenMatchMode::MatchWidthOrHeight` blends (geometrically) the width ratio and
/// the height ratio by `matchWidthOrHeight` instead.
///
/// A canvas nested under another object still covers the whole screen; nest one only to give
/// part of a UI its own `sortingOrder`. CanvasGroups above it still apply.
/// How a canvas turns the real screen's size into its scale.
enum class ScreenMatchMode {
    /// The smaller of the two ratios: the reference screen fits whole.
    Expand,
    /// The ratios blended by `matchWidthOrHeight`.
    MatchWidthOrHeight,
};

class Canvas final : public Component {
public:
    /// The reference screen the layout is written for, in canvas units.
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    /// Default (1080, 1920).
    const Vector2& referenceResolution() const { return _referenceResolution; }
    /// Non-positive components are refused (kept as they were).
    void SetReferenceResolution(const Vector2& r);
    /// Default Expand.
    ScreenMatchMode screenMatchMode() const { return _mode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _mode = mode; }
    /// With MatchWidthOrHeight: 0 scales by the width ratio, 1 by the height ratio, between
    /// blends. Default 0.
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
    ScreenMatchMode _mode = ScreenMatchMode::Expand;
    float _match = 0.0f;
    int _sortingOrder = 0;
};

}  // namespace hideout
