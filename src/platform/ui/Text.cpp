#include "platform/ui/Text.h"

#include <algorithm>

#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/ui/Shadow.h"

namespace hideout {

namespace {

int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

// Bold is the face drawn twice; a pixel apart reads as heavier without smearing.
float BoldOffset(bool bold, float pixels) {
    return bold ? std::max(1.0f, std::round(pixels / 32.0f)) : 0.0f;
}

// The shadow's offset in ImGui pixels (y down).
Vector2 ShadowOffset(const GraphicDraw& at) {
    if (!at.shadow) return Vector2(0.0f);
    const Vector2 d = at.shadow->effectDistance() * at.scale;
    return Vector2(d.x, -d.y);
}

// The end of the UTF-8 character that starts at `at`.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// Breaks one line without '\n' to `width`: greedy, as many words on each line as fit.
void BreakParagraph(std::string_view text, float width, const Text::Measure& measure,
                    std::vector<std::string_view>& lines, bool splitWords) {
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
        if (end == std::string_view::npos && splitWords) {
            // One word wider than the line: as many characters as fit, and at least one.
            end = NextCharacter(rest, 0);
            for (std::size_t next = NextCharacter(rest, end);
                 end < rest.size() && measure(rest.substr(0, next)) <= width;
                 next = NextCharacter(rest, next)) {
                end = next;
            }
        } else if (end == std::string_view::npos) {
            // Or the word alone on its line, wider than it.
            end = std::min(rest.find(' ', 1), rest.size());
        }
        std::string_view line = rest.substr(0, end);
        while (line.size() > 1 && line.back() == ' ') line.remove_suffix(1);
        lines.push_back(line);
        start += end;
        while (start < text.size() && text[start] == ' ') ++start;
        if (start == text.size()) return;
    }
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

}  // namespace

void Text::BreakLines(std::string_view text, float width, const Measure& measure,
                      std::vector<std::string_view>& lines, bool splitWords) {
    for (std::size_t begin = 0;;) {
        const std::size_t stop = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, stop - begin);
        if (width > 0.0f && !line.empty()) {
            BreakParagraph(line, width, measure, lines, splitWords);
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

TextLayout Text::LayoutAt(const ImFont& font, float pixels, float screenHeight,
                          const GraphicDraw& at, bool splitWords) const {
    TextLayout layout;
    layout.pixels = pixels;
    const Rect& r = at.screenRect;
    if (_text.empty() || pixels <= 0.0f) {
        layout.extent = Rect{r.center().x, r.center().y, 0.0f, 0.0f};
        return layout;
    }
    const float bold = BoldOffset(_bold, pixels);
    const Vector2 shadow = ShadowOffset(at);
    // Room for the letters once the bold copy and the shadow have theirs.
    const float room = r.width - bold - std::abs(shadow.x);
    const char* base = _text.c_str();
    const auto measure = [&](std::string_view run) {
        return font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, run.data(), run.data() + run.size()).x;
    };
    static thread_local std::vector<std::string_view> broken;
    broken.clear();
    BreakLines(_text, _wrap ? std::max(room, 1.0f) : 0.0f, measure, broken, splitWords);
    for (const std::string_view line : broken) {
        const size_t begin = static_cast<size_t>(line.data() - base);
        layout.lines.push_back({begin, begin + line.size(), 0.0f, 0.0f, measure(line)});
    }

    // ImGui coordinates from here on: y grows down from the rect's top. What is aligned is
    // the letters with their shadow, which reaches out on one side.
    const Vector2 before = glm::max(-shadow, Vector2(0.0f));
    const Vector2 after = glm::max(shadow, Vector2(0.0f));
    const float top = screenHeight - r.yMax();
    const float blockHeight = pixels * static_cast<float>(layout.lines.size()) + before.y + after.y;
    float y = top;
    if (Row(_alignment) == 1) y = top + (r.height - blockHeight) * 0.5f;
    if (Row(_alignment) == 2) y = top + r.height - blockHeight;
    y += before.y;
    const int column = Column(_alignment);
    bool first = true;
    for (TextLayout::Line& line : layout.lines) {
        const float lineWidth = line.width + bold + before.x + after.x;
        float x = r.xMin();
        if (column == 1) x += (r.width - lineWidth) * 0.5f;
        if (column == 2) x += r.width - lineWidth;
        x += before.x;
        // Whole pixels keep the glyphs sharp.
        line.x = std::floor(x);
        line.y = std::floor(y);
        const Rect face{line.x, screenHeight - line.y - pixels, line.width + bold, pixels};
        // The shadow is drawn at whole pixels of its own (see Draw).
        const Vector2 moved(std::floor(line.x + shadow.x) - line.x,
                            line.y - std::floor(line.y + shadow.y));
        const Rect drawn = Union(face, face.Shifted(moved));
        layout.extent = first ? drawn : Union(layout.extent, drawn);
        first = false;
        y += pixels;
    }
    // A hair of slack: rects come out of float products.
    constexpr float kSlack = 0.01f;
    const Rect& e = layout.extent;
    layout.fits = e.xMin() >= r.xMin() - kSlack && e.xMax() <= r.xMax() + kSlack &&
                  e.yMin() >= r.yMin() - kSlack && e.yMax() <= r.yMax() + kSlack;
    return layout;
}

TextLayout Text::Layout(const ImFont& font, float screenHeight, const GraphicDraw& at) const {
    const float natural = drawnFontSize() * std::abs(at.scale.y);
    TextLayout layout = LayoutAt(font, natural, screenHeight, at, false);
    if (layout.fits) return layout;
    float size = natural;
    if (_bestFit) {
        // Fitting only gets easier as the text shrinks (the greedy breaks of a smaller size
        // are never more), so the largest size that fits is found by halving.
        float lo = natural * kMinFitShare;
        float hi = natural;
        TextLayout best = LayoutAt(font, lo, screenHeight, at, false);
        if (best.fits) {
            for (int step = 0; step < 12 && hi - lo > 0.25f; ++step) {
                const float mid = (lo + hi) * 0.5f;
                TextLayout trial = LayoutAt(font, mid, screenHeight, at, false);
                if (trial.fits) {
                    lo = mid;
                    best = std::move(trial);
                } else {
                    hi = mid;
                }
            }
            return best;
        }
        layout = std::move(best);
        size = lo;
    }
    // Still too wide: a wrapping label breaks a word longer than its line (a file's name)
    // rather than let it run off, where that makes it fit.
    if (_wrap) {
        TextLayout split = LayoutAt(font, size, screenHeight, at, true);
        if (split.fits) return split;
    }
    return layout;
}

void Text::Draw(const UiDrawContext& context, const GraphicDraw& at) const {
    if (_text.empty() || drawnFontSize() * std::abs(at.scale.y) <= 0.0f) return;
    const ImFont* font = context.font ? context.font : ImGui::GetFont();
    if (!font) return;
    const Vector4 color = this->color() * at.tint;
    if (color.a <= 0.0f) return;

    const LayoutKey key{font,
                        context.screenHeight,
                        at.screenRect,
                        at.scale,
                        at.shadow ? at.shadow->effectDistance() : Vector2(0.0f),
                        drawnFontSize(),
                        _alignment,
                        _bold,
                        _wrap,
                        _bestFit};
    // Compared in place: copying the text every frame would cost more than the check saves.
    if (!(key == _drawnKey) || _text != _drawnText) {
        _drawn = Layout(*font, context.screenHeight, at);
        _drawnKey = key;
        _drawnText = _text;
    }
    const TextLayout& layout = _drawn;
    const float bold = BoldOffset(_bold, layout.pixels);
    const char* text = _text.c_str();

    auto pass = [&](const Vector2& offset, const Vector4& rgba) {
        const ImU32 col = PackColor(rgba);
        for (const TextLayout::Line& line : layout.lines) {
            const ImVec2 pos(std::floor(line.x + offset.x), std::floor(line.y + offset.y));
            context.list->AddText(font, layout.pixels, pos, col, text + line.begin,
                                  text + line.end);
            if (_bold) {
                context.list->AddText(font, layout.pixels, ImVec2(pos.x + bold, pos.y), col,
                                      text + line.begin, text + line.end);
            }
        }
    };
    if (at.shadow) {
        Vector4 shade = at.shadow->effectColor();
        shade.a *= color.a;
        if (shade.a > 0.0f) pass(ShadowOffset(at), shade);
    }
    pass(Vector2(0.0f), color);
}

}  // namespace hideout
