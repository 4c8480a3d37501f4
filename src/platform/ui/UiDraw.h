#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

struct ImDrawList;
struct ImFont;

namespace hideout {

class Shadow;

/// What every graphic draws into this frame.
struct UiDrawContext {
    ImDrawList* list = nullptr;
    /// May be null: ImGui's current font then.
    const ImFont* font = nullptr;
    /// Screen height in pixels; ImGui counts y down from the top.
    float screenHeight = 0.0f;

    /// A bottom-left screen point as ImGui's top-left one.
    Vector2 ToImGui(const Vector2& p) const { return {p.x, screenHeight - p.y}; }
};

/// Where and how one graphic draws this frame, worked out by the renderer from the layout.
struct GraphicDraw {
    /// The graphic's rect in screen pixels, y up.
    Rect screenRect;
    /// Screen pixels per canvas unit at the graphic (canvas scale times localScales).
    Vector2 scale{1.0f};
    /// Multiplies the colour: a button's state tint, with the CanvasGroup alpha in w.
    Vector4 tint{1.0f};
    /// The enabled Shadow next to the graphic, or null.
    const Shadow* shadow = nullptr;
};

/// RGBA in 0..1 packed the way ImGui wants it (each component clamped).
uint32_t PackColor(const Vector4& rgba);

}  // namespace hideout
