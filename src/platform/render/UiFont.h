#pragma once

#include <imgui.h>

namespace hideout {

/// The one face the UI is written in, and how every atlas that holds it rasterises it: the
/// window's, the rimmed labels' and the headless one that text is measured with, so a label
/// laid out with no window takes the widths the window draws.
namespace UiFont {

/// Size the faces are rasterised at; text drawn at any size up to it stays crisp.
inline constexpr float kPixels = 48.0f;
inline constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Sets how each TTF is rasterised at kPixels.
void Configure(ImFontConfig& config);

/// The code point ranges loaded from each face, as ImGui takes them: pairs of first and last,
/// ended by a zero. A character outside them draws as '?', so every text the game shows must
/// keep within them (a test reads the game's strings for that).
const ImWchar* GlyphRanges();

/// Adds the TTF at `path` to `atlas` at kPixels; a missing or unreadable file is reported
/// once and ImGui's built-in face takes its place. Never null.
ImFont* Add(ImFontAtlas& atlas, const char* path);

/// The regular face (or the bold one) in an atlas of their own, built on first use without a
/// window or an ImGui context: what text is measured with headless. They have the window's
/// advances and glyphs but no texture.
const ImFont& Measuring(bool bold = false);

}  // namespace UiFont

}  // namespace hideout
