#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

/// A drop shadow for the Text or Image on the same object: the same shape drawn first, in
/// `effectColor`, moved by `effectDistance`. It fades with the graphic (its alpha is
/// multiplied by the graphic's and the CanvasGroups').
class Shadow final : public Component {
public:
    /// Default black at half alpha.
    const Vector4& effectColor() const { return _effectColor; }
    void SetEffectColor(const Vector4& c) { _effectColor = c; }
    /// Offset in canvas units, y up. Default (4, -4): right and down.
    const Vector2& effectDistance() const { return _effectDistance; }
    void SetEffectDistance(const Vector2& d) { _effectDistance = d; }

private:
    Vector4 _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 _effectDistance{4.0f, -4.0f};
};

}  // namespace hideout
