/*
 * Draws shop item icons as vector shapes from the same look data that dresses the models. Register
 * ties a painter to each of an item's sprite names; when the UI draws such a sprite, the painter
 * calls Paint, which fits a square Pen into the rect and picks the routine for the category.
 * Skins, emojis and eyes are laid out by fixed fractions of that square, while hats and pets are
 * projected from their 3D shapes, reduced to convex outlines and scaled to fit.
 */
#include "world/ItemIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "economy/GlobalConfig.h"
#include "platform/ui/UiRenderer.h"

namespace hideout::ItemIcons {

namespace {

constexpr float kPi = 3.14159265f;

// Paints in the icon's own square, colours already decided.
struct Pen {
    // Held by reference, so a Pen must not outlive the draw list it was made for.
    ImDrawList& list;
    ImVec2 min;
    float size;
    float alpha;
    bool grey;

    // Shade is applied before the grey conversion, so darker rims and marks stay visible in grey
    // icons. The weights add up to 1: white stays white, and pure red becomes a grey of 0.30.
    ImU32 Colour(const Vector4& c, float shade = 1.0f) const {
        Vector3 rgb = Vector3(c) * shade;
        if (grey) rgb = Vector3(glm::dot(rgb, Vector3(0.30f, 0.59f, 0.11f)));
        return PackRgba(Vector4(rgb, c.a * alpha));
    }
    // Clamping comes first because a shaded or mixed channel may leave 0..1; adding 0.5 rounds to
    // nearest, so 0.5 becomes 128.
    static ImU32 PackRgba(const Vector4& c) {
        auto b = [](float v) {
            return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
    }
    // (u, v) in 0..1 of the square, v down.
    ImVec2 At(float u, float v) const { return ImVec2(min.x + u * size, min.y + v * size); }
    void Circle(float u, float v, float r, ImU32 c) const {
        list.AddCircleFilled(At(u, v), r * size, c, 24);
    }
    void Rect(float u0, float v0, float u1, float v1, ImU32 c, float round = 0.0f) const {
        list.AddRectFilled(At(u0, v0), At(u1, v1), c, round * size);
    }
    void Line(float u0, float v0, float u1, float v1, ImU32 c, float width) const {
        list.AddLine(At(u0, v0), At(u1, v1), c, width * size);
    }
    // Angles are radians from the right-hand side and, with v down, turn clockwise on screen: 0 to
    // pi is the lower half of the circle, pi to 2 pi the upper half.
    void Arc(float u, float v, float r, float from, float to, ImU32 c, float width) const {
        list.PathArcTo(At(u, v), r * size, from, to, 16);
        list.PathStroke(c, 0, width * size);
    }
};

// The pattern shows on the torso as it does on the model's body: bands, squares or blots.
void PaintPattern(const Pen& pen, TextureKind pattern, const Vector4& body, float u0, float v0,
                  float u1, float v1) {
    // The mark is the body colour at 78% brightness, so a pattern needs no colour of its own.
    const ImU32 mark = pen.Colour(body, 0.78f);
    // Stripes and squares run past the torso and are cut off here. Every case must reach the
    // PopClipRect below, so leave the switch with break, not return.
    pen.list.PushClipRect(pen.At(u0, v0), pen.At(u1, v1), true);
    switch (pattern) {
        case TextureKind::Stripes:
            // Each stripe leans 0.3 to the right on its way up, so the first ones start left of
            // the torso to fill its upper left corner.
            for (float d = -0.4f; d < 0.6f; d += 0.09f) {
                pen.Line(u0 + d, v1, u0 + d + 0.3f, v0, mark, 0.03f);
            }
            break;
        case TextureKind::Checker:
        case TextureKind::Grid:
            // Eight cells of 0.06 span 0.48, enough to cover a torso 0.44 wide and 0.34 high.
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 8; ++col) {
                    if ((row + col) % 2) continue;
                    const float u = u0 + col * 0.06f;
                    const float v = v0 + row * 0.06f;
                    pen.Rect(u, v, u + 0.06f, v + 0.06f, mark);
                }
            }
            break;
        case TextureKind::Noise:
        case TextureKind::Water:
            for (int k = 0; k < 9; ++k) {
                // The fractional steps scatter the blots without a random source, so the icon
                // looks the same each time it is drawn: blot 0 lies at (0.17, 0.23) of the torso,
                // blot 1 at (0.54, 0.84), blot 2 at (0.91, 0.45).
                pen.Circle(u0 + (u1 - u0) * std::fmod(0.17f + k * 0.37f, 1.0f),
                           v0 + (v1 - v0) * std::fmod(0.23f + k * 0.61f, 1.0f), 0.025f, mark);
            }
            break;
        case TextureKind::None:
            break;
    }
    pen.list.PopClipRect();
}

void PaintEyes(const Pen& pen, float u, float v, float spread, float r) {
    const ImU32 white = pen.Colour({0.98f, 0.98f, 0.96f, 1.0f});
    const ImU32 pupil = pen.Colour({0.07f, 0.07f, 0.1f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        pen.Circle(u + side * spread, v, r, white);
        pen.Circle(u + side * spread, v + r * 0.15f, r * 0.55f, pupil);
    }
}

void PaintSkin(const Pen& pen, const ItemLook& look) {
    const ImU32 body = pen.Colour(look.body);
    const ImU32 limbs = pen.Colour(look.limbs);
    // Limbs go first so that the torso, which reaches down to 0.80, covers the tops of the legs at
    // 0.74 and the inner edges of the arms. The head comes after the torso and overlaps its top
    // edge.
    pen.Rect(0.36f, 0.74f, 0.47f, 0.94f, limbs, 0.04f);
    pen.Rect(0.53f, 0.74f, 0.64f, 0.94f, limbs, 0.04f);
    pen.Rect(0.19f, 0.50f, 0.29f, 0.74f, limbs, 0.05f);
    pen.Rect(0.71f, 0.50f, 0.81f, 0.74f, limbs, 0.05f);
    pen.Rect(0.28f, 0.46f, 0.72f, 0.80f, body, 0.12f);
    PaintPattern(pen, look.pattern, look.body, 0.28f, 0.46f, 0.72f, 0.80f);
    pen.Circle(0.5f, 0.28f, 0.22f, body);
    PaintEyes(pen, 0.5f, 0.27f, 0.08f, 0.055f);
}

// Positive when o, a, b turn counter-clockwise with y up, zero when they lie on one line.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The outline of points on the plane (Andrew's monotone chain), counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
    // The chain below relies on this order: by x, then by y among equal x.
    std::sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    if (p.size() < 3) return p;
    std::vector<Vector2> hull(2 * p.size());
    size_t k = 0;
    // Lower edge, left to right. A point that makes no left turn is dropped, which also removes
    // duplicates and points along an edge: of (0,0), (1,0), (2,0) the middle one goes.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    // Upper edge, right to left. The limit `t` keeps this pass from popping points of the finished
    // lower edge.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0.0f) --k;
        hull[k++] = p[i - 1];
    }
    // The upper pass ends on the starting point again, so the last entry is a repeat. Points all
    // on one line leave just two, which PaintShapes skips.
    hull.resize(k - 1);
    return hull;
}

// Points on the surface of a primitive in its own units, enough for its outline from any side.
std::vector<Vector3> Silhouette(PrimitiveType shape) {
    std::vector<Vector3> points;
    // Sixteen points around the y axis at height `y`.
    auto ring = [&](float y, float r) {
        for (int i = 0; i < 16; ++i) {
            const float a = i * 2.0f * kPi / 16.0f;
            points.emplace_back(r * std::cos(a), y, r * std::sin(a));
        }
    };
    switch (shape) {
        case PrimitiveType::Box:
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            for (float x : {-0.5f, 0.5f}) {
                for (float y : {-0.5f, 0.5f}) {
                    for (float z : {-0.5f, 0.5f}) points.emplace_back(x, y, z);
                }
            }
            break;
        case PrimitiveType::Cylinder:
            // The cylinder is two units tall, from -1 to 1, while the cone and the box are one
            // unit tall; a look's scale has to allow for that.
            ring(-1.0f, 0.5f);
            ring(1.0f, 0.5f);
            break;
        case PrimitiveType::Cone:
            ring(-0.5f, 0.5f);
            points.emplace_back(0.0f, 0.5f, 0.0f);
            break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Sphere: {
            // A capsule is a sphere whose halves are moved 0.5 apart from the middle each, making
            // it two units tall; a sphere has no such shift.
            const float reach = shape == PrimitiveType::Capsule ? 0.5f : 0.0f;
            for (int j = 0; j <= 8; ++j) {
                const float a = j * kPi / 8.0f;
                const float y = 0.5f * std::cos(a);
                const float r = 0.5f * std::sin(a);
                ring(y + (y >= 0.0f ? reach : -reach), r);
            }
            break;
        }
    }
    return points;
}

// One part of an item flattened to the front view, still in the item's own units.
struct Outline {
    std::vector<Vector2> points;
    float depth = 0.0f;
    Vector4 colour;
};

// Front view: x to the right, y up, nearer parts (larger z) painted last.
std::vector<Outline> Flatten(const std::vector<LookShape>& shapes) {
    std::vector<Outline> out;
    for (const LookShape& s : shapes) {
        // Applied right to left: scale, then rotation, then position, so a part turns about its
        // own centre.
        const Matrix4x4 model = glm::translate(Matrix4x4(1.0f), s.position) *
                                glm::mat4_cast(Math::Euler(s.rotation)) *
                                glm::scale(Matrix4x4(1.0f), s.scale);
        std::vector<Vector2> flat;
        for (const Vector3& p : Silhouette(s.shape)) {
            // Dropping z gives a view without perspective; parts further back are not drawn
            // smaller.
            const Vector4 w = model * Vector4(p, 1.0f);
            flat.emplace_back(w.x, w.y);
        }
        // Emission 1 moves the colour a quarter of the way to white, so a channel of 0.4 becomes
        // 0.55. Alpha is left as it was.
        Vector4 colour = s.color;
        // A glowing part reads brighter, as it does under the sun.
        colour = Vector4(glm::mix(Vector3(colour), Vector3(1.0f), s.emission * 0.25f), colour.a);
        out.push_back({ConvexHull(std::move(flat)), s.position.z, colour});
    }
    // Depth is the z of a part's position, not of its nearest point. Parts at equal depth keep
    // their catalogue order, the later one painted on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Outline& a, const Outline& b) { return a.depth < b.depth; });
    return out;
}

void PaintShapes(const Pen& pen, const ItemLook& look, bool onHead) {
    std::vector<Outline> outlines = Flatten(look.shapes);
    // The head the hat sits on, so a hat reads as one.
    constexpr float kHead = 0.34f;
    if (onHead) {
        Outline head;
        // The head is centred on the origin because hat shapes are placed relative to the head's
        // centre.
        for (int i = 0; i < 24; ++i) {
            const float a = i * 2.0f * kPi / 24.0f;
            head.points.emplace_back(kHead * std::cos(a), kHead * std::sin(a));
        }
        head.depth = -1.0f;
        head.colour = Vector4(0.90f, 0.90f, 0.92f, 1.0f);
        // Flatten has already sorted, so it is this place at the front of the list, not the depth,
        // that paints the head behind every hat part.
        outlines.insert(outlines.begin(), head);
    }
    // The bounds start inside out, so the first point sets both corners.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const Outline& o : outlines) {
        for (const Vector2& p : o.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    // Nothing to draw, or an extent without width or height; past this check the division below
    // has a positive divisor.
    if (outlines.empty() || hi.x <= lo.x || hi.y <= lo.y) return;
    // The longer side fills 84% of the square, leaving a margin of 8% at each end. An item 1.2
    // wide and 0.6 high gets a fit of 0.7 and covers 0.84 by 0.42.
    const float fit = 0.84f / std::max(hi.x - lo.x, hi.y - lo.y);
    const Vector2 centre = (lo + hi) * 0.5f;
    std::vector<ImVec2> points;
    for (const Outline& o : outlines) {
        if (o.points.size() < 3) continue;
        points.clear();
        // Flipped to the screen's y down, so the hull's turn flips too: ImGui fills either.
        for (const Vector2& p : o.points) {
            points.push_back(pen.At(0.5f + (p.x - centre.x) * fit, 0.5f - (p.y - centre.y) * fit));
        }
        pen.list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()),
                                     pen.Colour(o.colour));
        // The edge is the fill at 70% brightness and at least one pixel wide: an icon of 64 would
        // give 0.77 and gets 1.
        pen.list.AddPolyline(points.data(), static_cast<int>(points.size()),
                             pen.Colour(o.colour, 0.7f), ImDrawFlags_Closed,
                             std::max(1.0f, pen.size * 0.012f));
    }
    if (onHead) {
        // This is the origin, the head's centre, put through the same mapping as the outlines. The
        // eye sizes are in item units, hence the factor `fit`. Painted last, the eyes stay visible
        // even where a hat part covers the face.
        const float u = 0.5f - centre.x * fit;
        const float v = 0.5f + centre.y * fit;
        PaintEyes(pen, u, v + 0.02f * fit, 0.11f * fit, 0.07f * fit);
    }
}

void PaintEyesOf(const Pen& pen, const ItemLook& look) {
    const ImU32 dark = pen.Colour({0.25f, 0.15f, 0.08f, 1.0f});
    const ImU32 accent = pen.Colour(look.accent);
    // Side -1 is the eye on the left of the icon, 1 the one on the right; a wink shuts the right
    // one.
    for (float side : {-1.0f, 1.0f}) {
        const float u = 0.5f + side * 0.16f;
        const float v = 0.40f;
        switch (look.eyes) {
            case EmojiEyes::Dots:
                pen.Circle(u, v, 0.055f, dark);
                break;
            case EmojiEyes::Happy:
                pen.Arc(u, v + 0.03f, 0.06f, kPi, 2.0f * kPi, dark, 0.03f);
                break;
            case EmojiEyes::Wink:
                if (side < 0) {
                    pen.Circle(u, v, 0.055f, dark);
                } else {
                    pen.Line(u - 0.06f, v, u + 0.06f, v, dark, 0.03f);
                }
                break;
            case EmojiEyes::Hearts:
                // Two circles make the lobes of the heart and a triangle pointing down makes its
                // tip.
                pen.Circle(u - 0.03f, v - 0.01f, 0.04f, accent);
                pen.Circle(u + 0.03f, v - 0.01f, 0.04f, accent);
                pen.list.AddTriangleFilled(pen.At(u - 0.07f, v), pen.At(u + 0.07f, v),
                                           pen.At(u, v + 0.08f), accent);
                break;
            case EmojiEyes::Stars: {
                ImVec2 star[10];
                for (int k = 0; k < 10; ++k) {
                    // Starts straight up, as v runs down, and turns 36 degrees a step; the radius
                    // alternates between tip (0.075) and notch (0.03).
                    const float a = -kPi / 2.0f + k * kPi / 5.0f;
                    const float r = k % 2 ? 0.03f : 0.075f;
                    star[k] = pen.At(u + r * std::cos(a), v + r * std::sin(a));
                }
                // A star is not convex: a fan from its centre fills it.
                for (int k = 0; k < 10; ++k) {
                    // The remainder joins the last point back to the first.
                    pen.list.AddTriangleFilled(pen.At(u, v), star[k], star[(k + 1) % 10], accent);
                }
                break;
            }
            case EmojiEyes::Closed:
                pen.Arc(u, v - 0.02f, 0.06f, 0.0f, kPi, dark, 0.03f);
                break;
            case EmojiEyes::Angry:
                pen.Circle(u, v + 0.02f, 0.045f, dark);
                pen.Line(u - side * 0.09f, v - 0.08f, u + side * 0.05f, v - 0.03f, dark, 0.03f);
                break;
            case EmojiEyes::Tears:
                pen.Arc(u, v - 0.02f, 0.06f, 0.0f, kPi, dark, 0.03f);
                // The drop is a circle with a triangle rising to a point, moved slightly outward
                // from the eye.
                pen.Circle(u + side * 0.03f, v + 0.12f, 0.035f, accent);
                pen.list.AddTriangleFilled(pen.At(u + side * 0.03f - 0.033f, v + 0.115f),
                                           pen.At(u + side * 0.03f + 0.033f, v + 0.115f),
                                           pen.At(u + side * 0.03f, v + 0.05f), accent);
                break;
        }
    }
}

void PaintMouth(const Pen& pen, const ItemLook& look) {
    const ImU32 dark = pen.Colour({0.25f, 0.15f, 0.08f, 1.0f});
    const ImU32 inside = pen.Colour({0.55f, 0.16f, 0.16f, 1.0f});
    switch (look.mouth) {
        case EmojiMouth::Smile:
            pen.Arc(0.5f, 0.56f, 0.17f, 0.15f * kPi, 0.85f * kPi, dark, 0.035f);
            break;
        case EmojiMouth::Grin:
            // The path is the lower half of a disc, and filling it closes the flat top. The teeth
            // span 0.32 to 0.68, a little less than the disc's 0.30 to 0.70, so their corners stay
            // inside the mouth.
            pen.list.PathArcTo(pen.At(0.5f, 0.6f), 0.2f * pen.size, 0.0f, kPi, 16);
            pen.list.PathFillConvex(inside);
            pen.Rect(0.32f, 0.6f, 0.68f, 0.65f, pen.Colour({1, 1, 1, 1}));
            break;
        case EmojiMouth::Open:
            pen.Circle(0.5f, 0.7f, 0.1f, inside);
            break;
        case EmojiMouth::Flat:
            pen.Line(0.38f, 0.7f, 0.62f, 0.7f, dark, 0.035f);
            break;
        case EmojiMouth::Frown:
            // The arc is the top of a circle centred below the mouth, which turns its ends down.
            pen.Arc(0.5f, 0.82f, 0.15f, 1.2f * kPi, 1.8f * kPi, dark, 0.035f);
            break;
        case EmojiMouth::Tongue:
            pen.Arc(0.5f, 0.56f, 0.17f, 0.15f * kPi, 0.85f * kPi, dark, 0.035f);
            // Painted after the smile so the tongue covers part of its line.
            pen.Circle(0.55f, 0.75f, 0.06f, pen.Colour(look.accent));
            break;
        case EmojiMouth::Oh:
            pen.Circle(0.5f, 0.7f, 0.075f, dark);
            break;
    }
}

void PaintEmoji(const Pen& pen, const ItemLook& look) {
    // The darker disc shows as a rim. The face is smaller and sits slightly higher, so the rim is
    // 0.01 wide at the top and 0.03 at the bottom, like a shadow.
    pen.Circle(0.5f, 0.5f, 0.46f, pen.Colour(look.face, 0.85f));
    pen.Circle(0.5f, 0.49f, 0.44f, pen.Colour(look.face));
    PaintEyesOf(pen, look);
    PaintMouth(pen, look);
}

}  // namespace

void Paint(ImDrawList& list, E_ITEM_CATEGORY category, const ItemLook& look, const ImVec2& min,
           const ImVec2& max, ImU32 tint, bool grey) {
    // Square and centred in the rect, whatever its shape.
    const float size = std::min(max.x - min.x, max.y - min.y);
    if (size <= 0.0f) return;
    // A rect from (0, 0) to (100, 60) gives a square of 60 with its corner at (20, 0).
    const ImVec2 corner((min.x + max.x - size) * 0.5f, (min.y + max.y - size) * 0.5f);
    // Only the tint's alpha is used, so icons fade with the UI but keep their own colours.
    const Pen pen{list, corner, size, ((tint >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f, grey};
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            PaintSkin(pen, look);
            break;
        case E_ITEM_CATEGORY::HAT:
            PaintShapes(pen, look, true);
            break;
        case E_ITEM_CATEGORY::PET:
            PaintShapes(pen, look, false);
            break;
        case E_ITEM_CATEGORY::EMOJI:
            PaintEmoji(pen, look);
            break;
    }
}

void Register(const IItem& item) {
    const E_ITEM_CATEGORY category = item.category;
    // The painter holds its own copy of the look, so it does not depend on the item staying alive;
    // a look changed later shows only after registering again.
    const ItemLook look = item.look;
    for (const auto& [sprite, grey] :
         {std::pair{&item.preview, false}, std::pair{&item.previewWin, false},
          std::pair{&item.previewNoColor, true}}) {
        // A sprite without an icon name has no key to register under.
        if (sprite->icon.empty()) continue;
        UiRenderer::SetIconPainter(
            sprite->icon, [category, look, grey = grey](ImDrawList& list, const ImVec2& min,
                                                        const ImVec2& max, ImU32 color) {
                Paint(list, category, look, min, max, color, grey);
            });
    }
}

// Covers the items in the catalogue at the time of the call; one added later needs its own
// Register.
void RegisterAll(const GlobalConfig& catalogue) {
    for (const IItem& item : catalogue.skinItems) Register(item);
    for (const IItem& item : catalogue.hatItems) Register(item);
    for (const IItem& item : catalogue.petItems) Register(item);
    for (const IItem& item : catalogue.emojiItems) Register(item);
}

}  // namespace hideout::ItemIcons
