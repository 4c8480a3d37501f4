#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

struct ImFont;

namespace hideout {

/// Where a text block sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Where a text's lines go on the screen: what Text::Draw draws.
struct TextLayout {
    struct Line {
        /// Bytes [begin, end) of the text.
        size_t begin = 0;
        size_t end = 0;
        /// Top-left corner of the line in ImGui's pixels (y down from the top), whole pixels.
        float x = 0.0f;
        float y = 0.0f;
        /// Advance width at `pixels`, bold not included.
        float width = 0.0f;
    };
    /// The line height drawn, in pixels.
    float pixels = 0.0f;
    std::vector<Line> lines;
    /// Screen pixels, y up: every line's box, with the bold offset and the shadow. Zero-sized
    /// for an empty text.
    Rect extent;
    /// Whether `extent` lies inside the rect it was laid out in.
    bool fits = true;
};

/// A label: one or more lines ('\n' breaks them) in the renderer's font, each line aligned
/// in the rect on its own. By default text that does not fit overflows the rect; with wrap
/// on, lines break at spaces to keep within its width, and with best fit on, the text
/// shrinks (down to kMinFitShare of its size) until it fits the rect whole. A wrapping label
/// that still does not fit (a file's name, say) breaks its too-long words inside, where that
/// makes it fit.
class Text final : public Graphic {
public:
    /// How far best fit shrinks a text before it lets it overflow.
    static constexpr float kMinFitShare = 0.4f;

    /// UTF-8.
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Line height in canvas units. Default 48; negative is taken as 0.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 0.0f ? size : 0.0f; }
    /// The line height asked for: fontSize times the player's text size (best fit may draw
    /// it smaller).
    float drawnFontSize() const { return _fontSize * sizeScale(); }

    /// How much larger than authored every text is drawn (the player's text size setting).
    /// Clamped to 0.5 .. 2. Default 1.
    static float sizeScale() { return SizeScale(); }
    static void SetSizeScale(float scale);
    /// Default MiddleCenter.
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    /// Drawn twice, a pixel apart: the game ships one font face. Default false.
    bool bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    /// Breaks a line at spaces where it is wider than the rect. Default false.
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    /// Shrinks the text until it fits the rect, wrapped if wrap is on. Default false.
    bool bestFit() const { return _bestFit; }
    void SetBestFit(bool fit) { _bestFit = fit; }

    /// The width of a run of text as drawn.
    using Measure = std::function<float(std::string_view)>;
    /// Appends to `lines` the lines `text` is drawn as: split at each '\n' and, when `width`
    /// is above 0, broken so that each line's `measure` stays within `width`: after the last
    /// word that fits (the spaces at a break are dropped). A single word wider than `width`
    /// is broken after the last character that fits (at least one, UTF-8 kept whole) when
    /// `splitWords` is set, and otherwise stands on a line of its own, wider than `width`.
    static void BreakLines(std::string_view text, float width, const Measure& measure,
                           std::vector<std::string_view>& lines, bool splitWords = true);

    /// Lays the text out as Draw would in `at`, measured with `font`, on a screen
    /// `screenHeight` pixels tall. Works headless (see UiFont::Measuring).
    TextLayout Layout(const ImFont& font, float screenHeight, const GraphicDraw& at) const;

    /// The lines, with the shadow first.
    void Draw(const UiDrawContext& context, const GraphicDraw& at) const override;

private:
    static float& SizeScale() {
        static float scale = 1.0f;
        return scale;
    }
    // The layout at line height `pixels`.
    // `splitWords`: a word wider than the line is broken inside it (see BreakLines).
    TextLayout LayoutAt(const ImFont& font, float pixels, float screenHeight, const GraphicDraw& at,
                        bool splitWords) const;

    std::string _text;
    float _fontSize = 48.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bold = false;
    bool _wrap = false;
    bool _bestFit = false;

    // The last layout drawn and what it was made from: a label is laid out again only when
    // one of them changes, not every frame.
    struct LayoutKey {
        const ImFont* font = nullptr;
        float screenHeight = 0.0f;
        Rect rect;
        Vector2 scale{0.0f};
        Vector2 shadow{0.0f};
        float fontSize = 0.0f;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool bold = false, wrap = false, bestFit = false;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey _drawnKey;
    mutable std::string _drawnText;
    mutable TextLayout _drawn;
};

}  // namespace hideout
