#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace hideout {

/// The shape a generated sprite is drawn as.
enum class SpriteShape { Rect, RoundedRect, Circle, Icon };

/// A generated sprite: the game draws its UI art from shapes, so a sprite is a name plus a
/// hint of what to draw.
struct Sprite {
    /// What game code and saves call it.
    std::string name;
    SpriteShape shape = SpriteShape::Rect;
    /// RoundedRect only: corner radius in canvas units (at most half the shorter side).
    float cornerRadius = 24.0f;
    /// Icon only: the painter UiRenderer::SetIconPainter registered under this name.
    std::string icon;

    /// A sprite of each shape; an icon is named after its painter.
    static Sprite MakeRect(std::string name) { return Make(std::move(name), SpriteShape::Rect); }
    static Sprite MakeRounded(std::string name, float radius) {
        Sprite s = Make(std::move(name), SpriteShape::RoundedRect);
        s.cornerRadius = radius;
        return s;
    }
    static Sprite MakeCircle(std::string name) {
        return Make(std::move(name), SpriteShape::Circle);
    }
    static Sprite MakeIcon(std::string icon) {
        Sprite s = Make(icon, SpriteShape::Icon);
        s.icon = std::move(icon);
        return s;
    }

private:
    static Sprite Make(std::string name, SpriteShape shape) {
        Sprite s;
        s.name = std::move(name);
        s.shape = shape;
        return s;
    }
};

/// How much of an image is drawn, for bars and cooldown clocks.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// A generated sprite filling its rect, tinted by the colour. A Circle is the largest circle
/// centred in the rect. With a fill method only `fillAmount` of it is drawn, starting at
/// `fillOrigin`.
/// @warning Icons fill only horizontally and vertically (they are clipped); a radial fill
/// draws them whole.
class Image final : public Graphic {
public:
    /// Fill origins. Horizontal: Left or Right. Vertical: Bottom or Top. Radial360: the side
    /// the sweep starts from, Bottom, Right, Top or Left.
    static constexpr int kOriginLeft = 0;
    static constexpr int kOriginRight = 1;
    static constexpr int kOriginBottom = 0;
    static constexpr int kOriginTop = 1;
    static constexpr int kRadialBottom = 0;
    static constexpr int kRadialRight = 1;
    static constexpr int kRadialTop = 2;
    static constexpr int kRadialLeft = 3;

    /// Default a plain rect with no name.
    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }

    /// Default None: the whole sprite.
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// One of the k* origins above for the fill method. Default 0.
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    /// Radial360 only: sweep clockwise on the screen. Default true.
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    /// 0..1. Default 1.
    float fillAmount() const { return _fillAmount; }
    /// Clamped to [0, 1]; NaN counts as 0.
    void SetFillAmount(float amount);

    /// The shape, cut to the fill, with its shadow first.
    void Draw(const UiDrawContext& context, const GraphicDraw& at) const override;

private:
    void DrawShape(const UiDrawContext& context, const Rect& rect, const Vector4& rgba,
                   const Vector2& scale, float amount) const;

    Sprite _sprite;
    FillMethod _fillMethod = FillMethod::None;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
};

}  // namespace hideout
