#include "platform/ui/Text.h"

#include <algorithm>

#include <imgui.h>

#include <cfloat>
#include <cmath>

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

// Greedy breaks at spaces: as many words on each line as fit `width`. A word wider than
// the width gets a line of its own and overflows it.
void BreakParagraph(const ImFont& font, float pixels, const std::string& text, size_t begin,
                    size_t end, float width, bool wrap, std::vector<TextLayout::Line>& out) {
    const char* base = text.c_str();
    auto measure = [&](size_t from, size_t to) {
        return font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, base + from, base + to).x;
    };
    const float whole = measure(begin, end);
    if (!wrap || whole <= width) {
        out.push_back({begin, end, 0.0f, 0.0f, whole});
        return;
    }
    size_t lineBegin = begin;
    size_t lineEnd = begin;  // the end of the last word that fits
    for (size_t at = begin; at <= end; ++at) {
        if (at != end && base[at] != ' ') continue;
        // A word ends at `at`.
        if (lineEnd > lineBegin && measure(lineBegin, at) > width) {
            out.push_back({lineBegin, lineEnd, 0.0f, 0.0f, measure(lineBegin, lineEnd)});
            lineBegin = lineEnd;
            while (lineBegin < at && base[lineBegin] == ' ') ++lineBegin;
        }
        lineEnd = at;
    }
    if (lineEnd > lineBegin || out.empty()) {
        out.push_back({lineBegin, lineEnd, 0.0f, 0.0f, measure(lineBegin, lineEnd)});
    }
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

}  // namespace

void Text::SetSizeScale(float scale) {
    SizeScale() = std::clamp(scale, 0.5f, 2.0f);
}

TextLayout Text::LayoutAt(const ImFont& font, float pixels, float screenHeight,
                          const GraphicDraw& at) const {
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
    for (size_t begin = 0;;) {
        size_t stop = _text.find('\n', begin);
        if (stop == std::string::npos) stop = _text.size();
        BreakParagraph(font, pixels, _text, begin, stop, room, _wrap, layout.lines);
        if (stop == _text.size()) break;
        begin = stop + 1;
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
    TextLayout layout = LayoutAt(font, natural, screenHeight, at);
    if (!_bestFit || layout.fits) return layout;
    // Fitting only gets easier as the text shrinks (the greedy breaks of a smaller size are
    // never more), so the largest size that fits is found by halving.
    float lo = natural * kMinFitShare;
    float hi = natural;
    TextLayout best = LayoutAt(font, lo, screenHeight, at);
    if (!best.fits) return best;
    for (int step = 0; step < 12 && hi - lo > 0.25f; ++step) {
        const float mid = (lo + hi) * 0.5f;
        TextLayout trial = LayoutAt(font, mid, screenHeight, at);
        if (trial.fits) {
            lo = mid;
            best = std::move(trial);
        } else {
            hi = mid;
        }
    }
    return best;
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
