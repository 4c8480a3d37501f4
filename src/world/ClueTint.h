#pragma once

#include <memory>

#include "platform/core/Core.h"
#include "platform/render/Material.h"

namespace hideout {

/// Keeps the clues a hider leaves (its dust, its prints) readable on the floor of the level as
/// it is painted now: the clue keeps the hue it is given and takes the lightness that stands
/// `contrast` from the floor. As a component it tints the particle system on its own object,
/// again whenever the floor changes colour (each play draws a scheme of its own).
class ClueTint : public Component {
public:
    /// What a clue needs against its floor; 4.5 is what small text needs to be read at a glance
    /// on a phone, and a puff or a print is about that small on a far part of the floor.
    static constexpr float kContrast = 4.5f;

    /// The floor the clue lies on. Default none (nothing is tinted).
    std::shared_ptr<Material> floor;
    /// The clue's own colour, whose hue it keeps; its alpha is kept too. Default white.
    Vector4 hue{1.0f};
    /// Least contrast ratio against the floor, 1 to 21. Default kContrast.
    float contrast = kContrast;

    /// Relative luminance of an sRGB colour: 0 for black, 1 for white.
    static float Luminance(const Vector4& color);
    /// (lighter + 0.05) / (darker + 0.05) of two colours' luminances: 1 (the same) to 21.
    static float ContrastRatio(const Vector4& a, const Vector4& b);
    /// `hue` darkened towards black or lightened towards white, whichever side of `floor`
    /// leaves more room, by the least amount that stands `ratio` from `floor`; all the way to
    /// black or white when `ratio` cannot be reached. Keeps `hue`'s alpha.
    static Vector4 Ink(const Vector4& hue, const Vector4& floor, float ratio = kContrast);

    void LateUpdate() override;

private:
    Vector4 _tinted{-1.0f};
};

}  // namespace hideout
