#pragma once

#include <string_view>

namespace hideout {

struct WindowSettings;
class Window;

/// The window's place, size and full-screen state, kept in the preference store between runs
/// so the game opens where the player left it.
class WindowPlacement {
public:
    static constexpr std::string_view kX = "Window_X";
    static constexpr std::string_view kY = "Window_Y";
    static constexpr std::string_view kWidth = "Window_Width";
    static constexpr std::string_view kHeight = "Window_Height";
    static constexpr std::string_view kFullscreen = "Window_Fullscreen";
    /// Client sizes outside this range are not a window anybody left behind.
    static constexpr int kMinSize = 200;
    static constexpr int kMaxSize = 16384;
    /// Desktop coordinates stay within this distance of the origin.
    static constexpr int kMaxOffset = 65536;

    /// Puts the stored placement into `settings`. Nothing stored leaves them as they are; a
    /// stored value out of range is ignored with one log line.
    static void Restore(WindowSettings& settings);
    /// Stores where `window` is now.
    static void Remember(const Window& window);
};

}  // namespace hideout
