/*
 * Draws a label through Dear ImGui. Draw splits the string at line breaks, measures each piece,
 * places the block vertically by its anchor, and then emits the lines through one local function,
 * run first for a visible shadow and then for the text itself. SetSizeScale changes a factor
 * shared by all labels, which Draw picks up through drawnFontSize.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/ui/Shadow.h"

namespace hideout {

namespace {
struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so its
// column is 7 % 3 = 1 and its row 7 / 3 = 2.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}
}  // namespace

void Text::SetSizeScale(float scale) {
    SizeScale() = std::clamp(scale, 0.5f, 2.0f);
}

void Text::Draw(const UiDrawContext& context, const GraphicDraw& at) const {
    const float size = drawnFontSize() * std::abs(at.scale.y);
    if (_text.empty() || size <= 0.0f) return;
    ImFont* font = context.font ? context.font : ImGui::GetFont();
    if (!font) return;
    const Vector4 color = this->color() * at.tint;
    if (color.a <= 0.0f) return;

    // Kept between calls to reuse its memory. The entries point into _text, so they are good only
    // within this call.
    static thread_local std::vector<Line> lines;
    lines.clear();
    const char* text = _text.c_str();
    const char* const end = text + _text.size();
    for (const char* begin = text;;) {
        // A trailing line break yields a last empty line, which still counts towards the block's
        // height.
        const char* stop = begin;
        while (stop < end && *stop != '\n') ++stop;
        lines.push_back({begin, stop, font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, stop).x});
        if (stop == end) break;
        begin = stop + 1;
    }

    // ImGui coordinates from here on: y grows down from the rect's top.
    const Rect& r = at.screenRect;
    const float top = context.screenHeight - r.yMax();
    const float blockHeight = size * static_cast<float>(lines.size());
    float y = top;
    // A block of 96 in a rect of 200 starts 52 below the top; one taller than the rect sticks out
    // equally at both ends.
    if (Row(_alignment) == 1) y = top + (r.height - blockHeight) * 0.5f;
    if (Row(_alignment) == 2) y = top + r.height - blockHeight;
    const int column = Column(_alignment);
    // Bold is the face drawn twice; a pixel apart reads as heavier without smearing.
    const float boldOffset = _bold ? std::max(1.0f, std::round(size / 32.0f)) : 0.0f;

    auto pass = [&](const Vector2& offset, const Vector4& rgba) {
        const ImU32 col = PackColor(rgba);
        float lineY = y + offset.y;
        for (const Line& line : lines) {
            float x = r.xMin();
            if (column == 1) x += (r.width - line.width) * 0.5f;
            if (column == 2) x += r.width - line.width;
            // Whole pixels keep the glyphs sharp.
            const ImVec2 pos(std::floor(x + offset.x), std::floor(lineY));
            context.list->AddText(font, size, pos, col, line.begin, line.end);
            if (_bold) {
                context.list->AddText(font, size, ImVec2(pos.x + boldOffset, pos.y), col,
                                      line.begin, line.end);
            }
            lineY += size;
        }
    };
    if (at.shadow) {
        Vector4 shade = at.shadow->effectColor();
        shade.a *= color.a;
        const Vector2 d = at.shadow->effectDistance() * at.scale;
        // The distance is y up and ImGui's y is down, hence the sign: (4, -4) at scale 2 shifts
        // the shadow 8 right and 8 down.
        if (shade.a > 0.0f) pass(Vector2(d.x, -d.y), shade);
    }
    pass(Vector2(0.0f), color);
}

}  // namespace hideout
