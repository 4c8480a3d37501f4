#pragma once

#include <vector>

#include "platform/render/LabelLayout.h"
#include "platform/ui/Text.h"

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>

namespace hideout {

/// Draws every active canvas with Dear ImGui's draw lists, lowest sortingOrder first and
/// each canvas back to front in hierarchy order. Knows nothing of windows: whoever owns the
/// ImGui context calls Draw from the draw stage, between NewFrame and Render.
///
/// ImGui's display is taken to be the screen in pixels (Screen::width() x height()), y down
/// from the top; the UI's bottom-left coordinates are flipped on the way.
class UiRenderer {
public:
    /// Draws an icon sprite into [min, max] (ImGui coordinates) in a packed colour.
    using IconPainter =
        std::function<void(ImDrawList& list, const ImVec2& min, const ImVec2& max, ImU32 color)>;

    /// Draws the UI into `list` (typically the background or foreground list) with `font`
    /// (null: ImGui's current font).
    static void Draw(ImDrawList& list, const ImFont* font);

    /// A label on show, laid out as Draw lays it out.
    struct PlacedText {
        const Text* text = nullptr;
        /// Its rect in screen pixels, y up.
        Rect rect;
        TextLayout layout;
        /// The scroll views' clip over it, if `clipped`: what lies outside is not drawn.
        Rect clip;
        bool clipped = false;
    };
    /// Every label of the active canvases that would show now (text, colour and group alpha
    /// not nil), measured with `font`, in drawing order. Works headless, with
    /// UiFont::Measuring() for the window's widths.
    static std::vector<PlacedText> LaidOutTexts(const ImFont& font);

    /// Appends the screen rectangle (pixels from the top-left corner) of everything visible
    /// the UI would draw now: what world labels must keep clear of.
    static void CoveredAreas(std::vector<ScreenBox>& out);

    /// Registers the painter for icon sprites named `icon`, replacing any before it.
    static void SetIconPainter(const std::string& icon, IconPainter painter);
    /// Paints icon `icon`; an icon nobody registered shows as a crossed box, and is reported
    /// once in the log.
    static void PaintIcon(ImDrawList& list, const std::string& icon, const ImVec2& min,
                          const ImVec2& max, ImU32 color);

private:
    // The keyboard focus's ring, over everything, when the event system shows it.
    static void DrawFocus(ImDrawList& list, float screenHeight);
};

}  // namespace hideout
