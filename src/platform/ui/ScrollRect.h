#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

/// Scrolls a `content` rect (usually a child of the viewport, taller or wider than it)
/// inside a `viewport` rect: the pointer drags it, the mouse wheel moves it, and it is kept
/// within bounds so that the content always covers the viewport. Content smaller than the
/// viewport along an axis stays against its top (vertical) or left (horizontal) edge.
/// Drawing and hit testing are clipped to the viewport.
///
/// Drags follow the pointer from where it went down, so the content stays under the finger.
/// After a drag the content coasts with `inertia` and, in Elastic mode, a content dragged
/// past its bounds springs back. Both run in LateUpdate on unscaled time, so lists still
/// move while the game is paused.
class ScrollRect final : public Component {
public:
    enum class MovementType {
        /// Never past the bounds.
        Clamped,
        /// Drags stretch past the bounds with growing resistance, then spring back.
        Elastic,
    };

    /// The rect that moves. Nothing scrolls without one.
    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    /// The rect the content is seen through; this object's own RectTransform unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    /// Which axes move. Default both.
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }

    /// Default Clamped.
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    /// Elastic: seconds the spring-back takes, roughly. Default 0.1.
    float elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds > 0.0f ? seconds : 0.0f; }
    /// Whether the content coasts after a drag. Default true.
    bool inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Share of the coasting speed kept after one second. Default 0.135.
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = Math::Clamp01(rate); }
    /// Canvas units one wheel step moves. Default 80.
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

    /// Coasting speed, screen pixels per second.
    const Vector2& velocity() const { return _velocity; }
    /// Stops coasting and springing back.
    void StopMovement() { _velocity = Vector2(0.0f); }
    bool isDragging() const { return _dragging; }

    /// Where the view is: x 0 at the left end, 1 at the right; y 0 at the bottom, 1 at the
    /// top. An axis with nothing to scroll reads as the start (x 0, y 1). Past the bounds
    /// (Elastic) it reads beyond [0, 1].
    Vector2 normalizedPosition() const;
    /// Moves the content there (clamped to [0, 1]), on both axes whatever the flags say.
    void SetNormalizedPosition(const Vector2& position);

    /// Coasting, springing back, and taking back content that moved out of bounds.
    void LateUpdate() override;
    /// Ends a drag in progress and stops the content.
    void OnDisable() override;

private:
    friend class EventSystem;

    // From the event system: pointer positions in screen pixels, wheel steps.
    void BeginDrag(const Vector2& pointer);
    void Drag(const Vector2& pointer);
    void EndDrag();
    void Scroll(const Vector2& wheel);

    // Pixels that would bring `content` back within bounds on the enabled axes.
    Vector2 Correction(const Rect& viewport, const Rect& content) const;
    Vector2 AxisMask() const { return {_horizontal ? 1.0f : 0.0f, _vertical ? 1.0f : 0.0f}; }
    // Moves the content by `pixels` on the screen.
    void MoveContent(const Vector2& pixels);
    // Screen pixels per unit of the content's anchoredPosition.
    Vector2 ContentUnitScale() const;
    bool Rects(Rect& viewport, Rect& content) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Clamped;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 80.0f;

    Vector2 _velocity{0.0f};
    bool _dragging = false;
    Vector2 _dragPointerStart{0.0f};
    Vector2 _dragContentStart{0.0f};  // anchoredPosition
    Vector2 _dragOffset{0.0f};        // pixels applied so far
};

}  // namespace hideout
