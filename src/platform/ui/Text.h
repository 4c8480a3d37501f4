#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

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

/// A label: one or more lines ('\n' breaks them) in the renderer's font, each line aligned
/// in the rect on its own. Text wider than the rect overflows it, unless the label wraps.
class Text final : public Graphic {
public:
    /// UTF-8.
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Line height in canvas units. Default 48; negative is taken as 0.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 0.0f ? size : 0.0f; }
    /// The line height drawn: fontSize times the player's text size.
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
    /// Lines wider than the rect break at spaces (see BreakLines). Default false.
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

    /// The width of a run of text as drawn.
    using Measure = std::function<float(std::string_view)>;
    /// Appends to `lines` the lines `text` is drawn as: split at each '\n' and, when `width`
    /// is above 0, broken so that each line's `measure` stays within `width`: after the last
    /// word that fits (the spaces at a break are dropped), or, for a single word wider than
    /// `width`, after the last character that fits (at least one, UTF-8 kept whole).
    static void BreakLines(std::string_view text, float width, const Measure& measure,
                           std::vector<std::string_view>& lines);

    /// The lines, with the shadow first.
    void Draw(const UiDrawContext& context, const GraphicDraw& at) const override;

private:
    static float& SizeScale() {
        static float scale = 1.0f;
        return scale;
    }

    std::string _text;
    float _fontSize = 48.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bold = false;
    bool _wrap = false;
};

}  // namespace hideout
