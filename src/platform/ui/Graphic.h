#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiDraw.h"

namespace hideout {

class RectTransform;

/// Something a canvas draws, filling the rect of the RectTransform on its object. It is what
/// the pointer hits: the event system raycasts every raycast-target graphic, and the hit
/// goes to the nearest Button and ScrollRect at or above it.
/// @warning Needs a RectTransform on the same object (add it first): without one it is
/// neither drawn nor hit. An object draws at most four graphics, in component order.
class Graphic : public Component {
public:
    /// RGBA in 0..1. Default opaque white.
    const Vector4& color() const { return _color; }
    void SetColor(const Vector4& c) { _color = c; }
    /// Sets the colour's alpha only.
    void SetAlpha(float alpha) { _color.a = alpha; }

    /// Whether the pointer can hit it. A graphic that is not a target lets the pointer
    /// through to whatever is behind it. Default true.
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// The RectTransform that lays it out, or null.
    RectTransform* rectTransform() const;

    /// Emits the geometry. Called by UiRenderer only.
    virtual void Draw(const UiDrawContext& context, const GraphicDraw& at) const = 0;

private:
    Vector4 _color{1.0f};
    bool _raycastTarget = true;
};

}  // namespace hideout
