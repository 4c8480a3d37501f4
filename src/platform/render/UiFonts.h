#pragma once

#include <imgui.h>

namespace hideout {

/// The faces the UI and the world labels are drawn with, and which characters are loaded
/// from them. A character outside the loaded ranges draws as '?', so every text the game
/// shows must keep within them (a test reads the game's strings for that).
struct UiFonts {
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// The code point ranges loaded from each face, as ImGui takes them: pairs of first and
    /// last, ended by a zero.
    static const ImWchar* GlyphRanges();
};

}  // namespace hideout
