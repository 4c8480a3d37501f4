/*
 * Moves a content rect within a viewport by pointer, wheel, coasting and spring-back. Offsets are
 * worked out in screen pixels: Rects reads both rectangles, Correction says how far the content is
 * out of bounds, and MoveContent converts the result to anchoredPosition units. BeginDrag has to
 * come before Drag, which does nothing until then. EndDrag leaves _velocity for LateUpdate, which
 * stands still while a drag lasts.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

namespace {
// Below this many pixels the content counts as in place: layout arithmetic leaves crumbs.
constexpr float kSnap = 1e-3f;
// Coasting slower than this (pixels per second) stops.
constexpr float kStopSpeed = 1.0f;

// How far a drag of `overshoot` pixels past a bound really goes: ever less per pixel, never
// more than a viewport's length.
float Rubber(float overshoot, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // With a viewport of 100, an overshoot of 100 gives (1 - 1/1.55) * 100, about 35 pixels.
    const float stretched =
        (1.0f - 1.0f / (std::abs(overshoot) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overshoot < 0.0f ? -stretched : stretched;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Rects(Rect& viewportRect, Rect& contentRect) const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = viewport();
    if (!content || !view) return false;
    viewportRect = view->ScreenRect();
    contentRect = content->ScreenRect();
    return true;
}

// Taken from the parent's placement, because anchoredPosition is measured in the parent's units;
// the content's own scale plays no part.
Vector2 ScrollRect::ContentUnitScale() const {
    return _content ? _content->ParentPlacement().scale : Vector2(1.0f);
}

void ScrollRect::MoveContent(const Vector2& pixels) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 unit = ContentUnitScale();
    Vector2 p = content->anchoredPosition();
    // A parent scaled to nothing (a popup tweening in from 0) has no room to scroll in.
    if (std::abs(unit.x) > 1e-6f) p.x += pixels.x / unit.x;
    // At a scale of 2, a move of 10 pixels adds 5 units.
    if (std::abs(unit.y) > 1e-6f) p.y += pixels.y / unit.y;
    content->SetAnchoredPosition(p);
}

Vector2 ScrollRect::Correction(const Rect& view, const Rect& content) const {
    Vector2 c(0.0f);
    if (_horizontal) {
        // Content that fits is pinned left, so this test comes first. For a view 0..100, content
        // 20..300 has a gap on the left and gets -20, while content -250..50 falls short on the
        // right and gets +50.
        if (content.width <= view.width || content.xMin() > view.xMin()) {
            c.x = view.xMin() - content.xMin();
        } else if (content.xMax() < view.xMax()) {
            c.x = view.xMax() - content.xMax();
        }
    }
    if (_vertical) {
        // y grows upwards, so the top edge is yMax, and content that fits is pinned there.
        if (content.height <= view.height || content.yMax() < view.yMax()) {
            c.y = view.yMax() - content.yMax();
        } else if (content.yMin() > view.yMin()) {
            c.y = view.yMin() - content.yMin();
        }
    }
    return c;
}

void ScrollRect::BeginDrag(const Vector2& pointer) {
    RectTransform* content = _content.Get();
    if (!content) return;
    _dragging = true;
    _dragPointerStart = pointer;
    _dragContentStart = content->anchoredPosition();
    _dragOffset = Vector2(0.0f);
    _velocity = Vector2(0.0f);
}

void ScrollRect::Drag(const Vector2& pointer) {
    RectTransform* content = _content.Get();
    if (!_dragging || !content) return;
    // Measured from where the drag began, so rounding never drifts the content off the finger.
    content->SetAnchoredPosition(_dragContentStart);
    Rect view;
    Rect start;
    if (!Rects(view, start)) return;
    // The whole distance since BeginDrag, not this frame's step, which is why the content was put
    // back to its start above.
    Vector2 d = (pointer - _dragPointerStart) * AxisMask();
    const Vector2 corr = Correction(view, start.Shifted(d));
    for (int a = 0; a < 2; ++a) {
        if (std::abs(corr[a]) <= kSnap) continue;
        // Adding the correction lands the content exactly on its bound; Elastic then lets part of
        // the overshoot back in. Pulled 100 pixels too far in a viewport of 100, d goes from 100
        // to 0 and then to about 35.
        d[a] += corr[a];
        if (_movementType == MovementType::Elastic) d[a] += Rubber(-corr[a], view.size()[a]);
    }
    MoveContent(d);
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        // Smoothed, so a single jerky frame just before release does not fling the list.
        const Vector2 frameVelocity = (d - _dragOffset) / dt;
        _velocity = glm::mix(_velocity, frameVelocity, std::min(1.0f, dt * 10.0f));
    }
    // Stored after the velocity is computed, since that needs the previous frame's offset.
    _dragOffset = d;
}

void ScrollRect::EndDrag() {
    _dragging = false;
    if (!_inertia) _velocity = Vector2(0.0f);
}

void ScrollRect::Scroll(const Vector2& wheel) {
    Rect view;
    Rect content;
    if (!Rects(view, content)) return;
    // Negated, so a positive y step moves the content down and reveals what lies above. The scale
    // turns canvas units into pixels.
    Vector2 d = -wheel * _scrollSensitivity * ContentUnitScale() * AxisMask();
    // Applied in both movement types, so the wheel doesn't stretch the content past its bounds
    // even in Elastic mode.
    d += Correction(view, content.Shifted(d));
    MoveContent(d);
    _velocity = Vector2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (_dragging) return;
    Rect view;
    Rect content;
    if (!Rects(view, content)) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 corr = Correction(view, content);
    const Vector2 mask = AxisMask();
    Vector2 move(0.0f);
    for (int a = 0; a < 2; ++a) {
        if (mask[a] == 0.0f) {
            _velocity[a] = 0.0f;
            continue;
        }
        // Out of bounds, the spring takes precedence over coasting and runs even without inertia.
        // It starts from the current velocity, so a fling that crosses the bound flows into the
        // spring-back.
        if (_movementType == MovementType::Elastic && std::abs(corr[a]) > kSnap) {
            float v = _velocity[a];
            float moved = Math::SmoothDamp(0.0f, corr[a], v, _elasticity, dt);
            // The last half pixel is taken in one step, so the spring comes to a definite end.
            if (std::abs(corr[a] - moved) < 0.5f) {
                moved = corr[a];
                v = 0.0f;
            }
            move[a] = moved;
            _velocity[a] = v;
        } else if (_inertia && _velocity[a] != 0.0f) {
            // Raising the rate to dt makes the decay independent of frame rate: at 0.135, 1000
            // pixels per second drops to 135 after one second, however many frames that took.
            _velocity[a] *= std::pow(_decelerationRate, dt);
            if (std::abs(_velocity[a]) < kStopSpeed) _velocity[a] = 0.0f;
            move[a] = _velocity[a] * dt;
        } else {
            _velocity[a] = 0.0f;
        }
    }
    if (_movementType == MovementType::Clamped) {
        // Also takes back content whose size or layout changed since the last frame.
        const Vector2 after = Correction(view, content.Shifted(move));
        for (int a = 0; a < 2; ++a) {
            if (std::abs(after[a]) <= kSnap) continue;
            move[a] += after[a];
            _velocity[a] = 0.0f;
        }
    }
    if (move != Vector2(0.0f)) MoveContent(move);
}

void ScrollRect::OnDisable() {
    Component::OnDisable();
    _dragging = false;
    _velocity = Vector2(0.0f);
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view;
    Rect content;
    if (!Rects(view, content)) return {0.0f, 1.0f};
    const Vector2 range = content.size() - view.size();
    // With a view 0..100 and content -50..250, the range is 200 and x reads 50 / 200 = 0.25.
    return {range.x > kSnap ? (view.xMin() - content.xMin()) / range.x : 0.0f,
            range.y > kSnap ? (view.yMin() - content.yMin()) / range.y : 1.0f};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    Rect view;
    Rect content;
    if (!Rects(view, content)) return;
    const Vector2 n = glm::clamp(position, 0.0f, 1.0f);
    const Vector2 range = content.size() - view.size();
    Vector2 d(0.0f);
    // The inverse of normalizedPosition: the left edge the content should have, minus the one it
    // has now.
    if (range.x > kSnap) d.x = view.xMin() - n.x * range.x - content.xMin();
    if (range.y > kSnap) d.y = view.yMin() - n.y * range.y - content.yMin();
    MoveContent(d);
    _velocity = Vector2(0.0f);
}

}  // namespace hideout
