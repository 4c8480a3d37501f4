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

int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

// The end of the UTF-8 character that starts at `at`.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// Breaks one line without '\n' to `width`.
void BreakParagraph(std::string_view text, float width, const Text::Measure& measure,
                    std::vector<std::string_view>& lines) {
    std::size_t start = 0;
    while (true) {
        const std::string_view rest = text.substr(start);
        if (measure(rest) <= width) {
            lines.push_back(rest);
            return;
        }
        // The longest run of whole words that fits; words only grow wider as they are added.
        std::size_t end = std::string_view::npos;
        for (std::size_t space = rest.find(' ', 1); space != std::string_view::npos;
             space = rest.find(' ', space + 1)) {
            if (measure(rest.substr(0, space)) > width) break;
            end = space;
        }
        if (end == std::string_view::npos) {
            // One word wider than the line: as many characters as fit, and at least one.
            end = NextCharacter(rest, 0);
            for (std::size_t next = NextCharacter(rest, end);
                 end < rest.size() && measure(rest.substr(0, next)) <= width;
                 next = NextCharacter(rest, next)) {
                end = next;
            }
        }
        std::string_view line = rest.substr(0, end);
        while (line.size() > 1 && line.back() == ' ') line.remove_suffix(1);
        lines.push_back(line);
        start += end;
        while (start < text.size() && text[start] == ' ') ++start;
        if (start == text.size()) return;
    }
}
}  // namespace

void Text::BreakLines(std::string_view text, float width, const Measure& measure,
                      std::vector<std::string_view>& lines) {
    for (std::size_t begin = 0;;) {
        const std::size_t stop = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, stop - begin);
        if (width > 0.0f && !line.empty()) {
            BreakParagraph(line, width, measure, lines);
        } else {
            lines.push_back(line);
        }
        if (stop == text.size()) return;
        begin = stop + 1;
    }
}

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

    const Rect& r = at.screenRect;
    // Bold is the face drawn twice; a pixel apart reads as heavier without smearing.
    const float boldOffset = _bold ? std::max(1.0f, std::round(size / 32.0f)) : 0.0f;
    static thread_local std::vector<Line> lines;
    lines.clear();
    const auto add = [&](const char* begin, const char* stop) {
        lines.push_back({begin, stop, font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, stop).x});
    };
    if (_wrap) {
        static thread_local std::vector<std::string_view> broken;
        broken.clear();
        const auto measure = [&](std::string_view run) {
            return font->CalcTextSizeA(size, FLT_MAX, 0.0f, run.data(), run.data() + run.size()).x;
        };
        // A wrapped line keeps its second, bold pass inside the rect too.
        BreakLines(_text, std::max(r.width - boldOffset, 1.0f), measure, broken);
        for (const std::string_view line : broken) add(line.data(), line.data() + line.size());
    } else {
        // The common case, kept free of the breaking's calls: one measure per line.
        const char* const end = _text.c_str() + _text.size();
        for (const char* begin = _text.c_str();;) {
            const char* stop = begin;
            while (stop < end && *stop != '\n') ++stop;
            add(begin, stop);
            if (stop == end) break;
            begin = stop + 1;
        }
    }

    // ImGui coordinates from here on: y grows down from the rect's top.
    const float top = context.screenHeight - r.yMax();
    const float blockHeight = size * static_cast<float>(lines.size());
    float y = top;
    if (Row(_alignment) == 1) y = top + (r.height - blockHeight) * 0.5f;
    if (Row(_alignment) == 2) y = top + r.height - blockHeight;
    const int column = Column(_alignment);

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
        if (shade.a > 0.0f) pass(Vector2(d.x, -d.y), shade);
    }
    pass(Vector2(0.0f), color);
}

}  // namespace hideout
