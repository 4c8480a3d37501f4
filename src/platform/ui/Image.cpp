/*
 * Draws a sprite into an ImGui draw list, flipping the y-up screen rect to ImGui's y-down box.
 * Draw settles the fill amount and the colour, then runs DrawShape once for the shadow, if there
 * is one, and once for the image above it. DrawShape takes one of three ways: icons go to their
 * painter under a clip rect, whole shapes to ImGui's own primitives, and partial shapes are built
 * as a convex outline and cut by half-planes before they are filled.
 */
#include "platform/ui/Image.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/UiRenderer.h"

namespace hideout {

namespace {

using Polygon = std::vector<ImVec2>;

struct Box {
    ImVec2 min;  // ImGui coordinates: top-left
    ImVec2 max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
};

// Points of a curve: enough that no chord strays a third of a pixel from the arc.
int ArcSegments(float radius, float radians) {
    // A chord over an angle t strays about r*t*t/8 from its arc, so a third of a pixel allows t =
    // 2*sqrt(0.66/r), and this is 1/t. A radius of 66 gives 5 segments per radian, hence 8 for a
    // quarter turn.
    const float perRadian = std::sqrt(std::max(radius, 1.0f) / 0.66f) * 0.5f;
    return std::clamp(static_cast<int>(std::ceil(perRadian * radians)), 2, 64);
}

// Drops a point that repeats the last one, so arcs that meet and cuts through a corner leave no
// zero-length edges. It compares with the last point only; a repeat of the first point is left to
// the caller.
void PushPoint(Polygon& poly, const ImVec2& p) {
    if (!poly.empty() && std::abs(poly.back().x - p.x) < 1e-3f &&
        std::abs(poly.back().y - p.y) < 1e-3f) {
        return;
    }
    poly.push_back(p);
}

// Both end points are included, and `a1` must be above `a0` for the outline to run clockwise.
void PushArc(Polygon& poly, const ImVec2& c, float r, float a0, float a1) {
    const int n = ArcSegments(r, a1 - a0);
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        PushPoint(poly, ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
    }
}

// The shape's outline, clockwise on the screen (angles grow clockwise with y down), which is
// the winding ImGui's anti-aliased fill wants.
void Outline(SpriteShape shape, const Box& b, float radius, Polygon& out) {
    out.clear();
    if (shape == SpriteShape::Circle) {
        const ImVec2 c = b.center();
        PushArc(out, c, radius, 0.0f, 2.0f * Math::PI);
        out.pop_back();  // the closing point repeats the first
        return;
    }
    if (shape == SpriteShape::RoundedRect && radius > 0.0f) {
        const float r = radius;
        // The corners go top-left, top-right, bottom-right, bottom-left; the straight sides come
        // from joining the end of one arc to the start of the next.
        PushArc(out, ImVec2(b.min.x + r, b.min.y + r), r, Math::PI, 1.5f * Math::PI);
        PushArc(out, ImVec2(b.max.x - r, b.min.y + r), r, 1.5f * Math::PI, 2.0f * Math::PI);
        PushArc(out, ImVec2(b.max.x - r, b.max.y - r), r, 0.0f, 0.5f * Math::PI);
        PushArc(out, ImVec2(b.min.x + r, b.max.y - r), r, 0.5f * Math::PI, Math::PI);
        // When the height is twice the radius there is no left side, and the last arc ends where
        // the first began.
        if (out.size() > 1 && std::abs(out.front().x - out.back().x) < 1e-3f &&
            std::abs(out.front().y - out.back().y) < 1e-3f) {
            out.pop_back();
        }
        return;
    }
    out = {b.min, ImVec2(b.max.x, b.min.y), b.max, ImVec2(b.min.x, b.max.y)};
}

// Keeps the part of a convex polygon where a*x + b*y + c >= 0 (one Sutherland-Hodgman pass).
void ClipHalfPlane(const Polygon& in, Polygon& out, float a, float b, float c) {
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const ImVec2& p = in[i];
        const ImVec2& q = in[(i + 1) % n];
        const float sp = a * p.x + b * p.y + c;
        const float sq = a * q.x + b * q.y + c;
        if (sp >= 0.0f) PushPoint(out, p);
        // Needs strictly opposite signs: a corner lying on the line was already kept above and is
        // not a crossing. With sp = 3 and sq = -1 the cut is at t = 0.75 of the way to q.
        if ((sp > 0.0f && sq < 0.0f) || (sp < 0.0f && sq > 0.0f)) {
            const float t = sp / (sp - sq);
            PushPoint(out, ImVec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t));
        }
    }
}

void FillPolygon(ImDrawList& list, const Polygon& poly, ImU32 color) {
    if (poly.size() >= 3)
        list.AddConvexPolyFilled(poly.data(), static_cast<int>(poly.size()), color);
}

// Where a radial sweep starts, as an angle with y down.
float RadialStart(int origin) {
    // Since y points down, -90 degrees is the top. The bottom is the default, which also catches
    // values that are no radial origin.
    switch (origin) {
        case Image::kRadialRight:
            return 0.0f;
        case Image::kRadialTop:
            return -0.5f * Math::PI;
        case Image::kRadialLeft:
            return Math::PI;
        default:
            return 0.5f * Math::PI;
    }
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // Written so that NaN lands on 0: an empty bar is the safe reading of a broken value.
    _fillAmount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

void Image::Draw(const UiDrawContext& context, const GraphicDraw& at) const {
    // Without a fill method the stored amount is ignored, so an image set to 0 still draws whole.
    const float amount = _fillMethod == FillMethod::None ? 1.0f : _fillAmount;
    if (amount <= 0.0f || at.screenRect.width <= 0.0f || at.screenRect.height <= 0.0f) return;
    const Vector4 color = this->color() * at.tint;
    if (at.shadow) {
        Vector4 shade = at.shadow->effectColor();
        // The shadow fades with the image: an effect alpha of 0.5 under an image alpha of 0.5
        // gives 0.25.
        shade.a *= color.a;
        DrawShape(context, at.screenRect.Shifted(at.shadow->effectDistance() * at.scale), shade,
                  at.scale, amount);
    }
    DrawShape(context, at.screenRect, color, at.scale, amount);
}

void Image::DrawShape(const UiDrawContext& context, const Rect& rect, const Vector4& rgba,
                      const Vector2& scale, float amount) const {
    if (rgba.a <= 0.0f) return;
    ImDrawList& list = *context.list;
    const ImU32 color = PackColor(rgba);
    // With y up the top edge is yMax. One corner is enough to convert, as the width and height are
    // already in pixels.
    const Vector2 topLeft = context.ToImGui({rect.xMin(), rect.yMax()});
    const Box box{ImVec2(topLeft.x, topLeft.y),
                  ImVec2(topLeft.x + rect.width, topLeft.y + rect.height)};
    const float shortSide = std::min(box.width(), box.height());
    float radius = 0.0f;
    if (_sprite.shape == SpriteShape::Circle) radius = shortSide * 0.5f;
    if (_sprite.shape == SpriteShape::RoundedRect) {
        // The smaller axis scale keeps corners round under uneven scaling, and the clamp stops
        // opposite arcs from overlapping.
        const float pixels = _sprite.cornerRadius * std::min(std::abs(scale.x), std::abs(scale.y));
        radius = std::clamp(pixels, 0.0f, shortSide * 0.5f);
    }
    const bool partial = _fillMethod != FillMethod::None && amount < 1.0f;

    if (_sprite.shape == SpriteShape::Icon) {
        // Icons are whatever their painter draws, so a partial fill can only clip them.
        const bool clip = partial && _fillMethod != FillMethod::Radial360;
        if (clip) {
            Box kept = box;
            if (_fillMethod == FillMethod::Horizontal) {
                if (_fillOrigin == kOriginRight) {
                    // In a box from 0 to 100, an amount of 0.25 from the right keeps x from 75 on.
                    kept.min.x = box.max.x - box.width() * amount;
                } else {
                    kept.max.x = box.min.x + box.width() * amount;
                }
            } else if (_fillOrigin == kOriginTop) {
                kept.max.y = box.min.y + box.height() * amount;
            } else {
                kept.min.y = box.max.y - box.height() * amount;
            }
            // The last argument intersects with the clip rect already in force, so an icon cannot
            // spill out of an enclosing clip.
            list.PushClipRect(kept.min, kept.max, true);
        }
        // The painter gets the full box even when clipped, so a partial icon is cut off rather
        // than squeezed.
        UiRenderer::PaintIcon(list, _sprite.icon, box.min, box.max, color);
        if (clip) list.PopClipRect();
        return;
    }

    if (!partial) {
        if (_sprite.shape == SpriteShape::Circle) {
            list.AddCircleFilled(box.center(), radius, color);
        } else {
            list.AddRectFilled(box.min, box.max, color, radius);
        }
        return;
    }

    // The fills are cut from the outline, so every vertex lies inside the drawn part.
    static thread_local Polygon shape, cut, piece;
    // The buffers keep their capacity between calls, which spares an allocation for each partial
    // image.
    Outline(_sprite.shape, box, radius, shape);
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            if (_fillOrigin == kOriginRight) {
                // The half-plane is x >= right - width * amount; the other three cases differ only
                // in axis and sign.
                ClipHalfPlane(shape, cut, 1.0f, 0.0f, -(box.max.x - box.width() * amount));
            } else {
                ClipHalfPlane(shape, cut, -1.0f, 0.0f, box.min.x + box.width() * amount);
            }
            FillPolygon(list, cut, color);
            break;
        case FillMethod::Vertical:
            if (_fillOrigin == kOriginTop) {
                ClipHalfPlane(shape, cut, 0.0f, -1.0f, box.min.y + box.height() * amount);
            } else {
                ClipHalfPlane(shape, cut, 0.0f, 1.0f, -(box.max.y - box.height() * amount));
            }
            FillPolygon(list, cut, color);
            break;
        case FillMethod::Radial360: {
            // A wedge of at most half a turn is convex; a larger sweep is drawn as two.
            const ImVec2 c = box.center();
            const float sweep = amount * 2.0f * Math::PI;
            const float start = RadialStart(_fillOrigin);
            // The wedge is always walked clockwise, so a counterclockwise fill begins at its far
            // end and finishes at `start`. A quarter fill from the bottom covers bottom to left
            // clockwise, and right to bottom counterclockwise.
            float from = _fillClockwise ? start : start - sweep;
            const float to = from + sweep;
            // An amount of 0.75 takes two passes, a half turn and a quarter turn. The small margin
            // keeps rounding from adding an empty sliver at the end.
            while (from < to - 1e-6f) {
                const float until = std::min(to, from + Math::PI);
                const ImVec2 d0(std::cos(from), std::sin(from));
                const ImVec2 d1(std::cos(until), std::sin(until));
                // Clockwise of the ray at `from`, and not yet past the ray at `until`.
                ClipHalfPlane(shape, cut, -d0.y, d0.x, d0.y * c.x - d0.x * c.y);
                // Writes to a third buffer so that `shape` stays whole for the next pass.
                ClipHalfPlane(cut, piece, d1.y, -d1.x, d1.x * c.y - d1.y * c.x);
                FillPolygon(list, piece, color);
                from = until;
            }
            break;
        }
        // Unreachable in practice, as this method is never partial and has returned above.
        case FillMethod::None:
            break;
    }
}

}  // namespace hideout
