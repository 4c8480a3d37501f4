#pragma once

#include <string_view>

namespace hideout::settings {

// The player's comfort settings, kept in the preference store and applied at once to every
// scene: text size and reduced motion through the UI and tween layers, the rest read where
// they matter (the music, the sight fan, the tally).

/// Key of the music switch (1 on, the default; 0 off).
inline constexpr std::string_view kMusicKey = "Settings_Music";
/// Key of the text size in per cent: 100, 125 or 150.
inline constexpr std::string_view kTextSizeKey = "Settings_TextSize";
/// Key of reduced motion (1 on; 0 off, the default).
inline constexpr std::string_view kReducedMotionKey = "Settings_ReducedMotion";
/// Key of the colour-blind-safe mode (1 on; 0 off, the default).
inline constexpr std::string_view kColourBlindKey = "Settings_ColourBlind";

/// Key of the window's multisampling (0, 2, 4 or 8), set by --msaa.
inline constexpr std::string_view kMsaaKey = "Settings_Msaa";
/// Key of the window's 3D picture size in per cent (25 to 100), set by --render-scale.
inline constexpr std::string_view kRenderScaleKey = "Settings_RenderScale";

/// The text sizes offered, in per cent.
inline constexpr int kTextSizes[] = {100, 125, 150};
/// The multisampling levels --msaa takes.
inline constexpr int kMsaaSamples[] = {0, 2, 4, 8};
/// How much faster tweens run with reduced motion.
inline constexpr float kReducedMotionTweenScale = 0.35f;

bool MusicOn();
void SetMusicOn(bool on);
/// One of kTextSizes; a stored value that is not reads as 100.
int TextSizePercent();
/// Stores `percent` if it is one of kTextSizes; anything else is refused (false).
bool SetTextSizePercent(int percent);
/// The next size in kTextSizes, after the largest the smallest.
int NextTextSize(int percent);
bool ReducedMotion();
void SetReducedMotion(bool on);
bool ColourBlind();
void SetColourBlind(bool on);

/// Pushes the stored settings into the layers that draw and move things. Called at start and
/// by every setter.
void Apply();

}  // namespace hideout::settings
