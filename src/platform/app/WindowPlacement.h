#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Window.h"

namespace hideout {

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
    /// Stores where `window` is now, its size no larger than the display it is on.
    static void Remember(const Window& window);
    /// Shrinks the size in `settings` to the display it opens on: the first of `displays`
    /// that its place overlaps by 64 units each way (as Window::Open judges it), else the
    /// first; a place is moved as little as keeps the window on that display. Nothing
    /// changes with no display known. True when something did. A stored size from a bigger
    /// desktop (or an edited save's 16384 x 16384) would otherwise cost seconds a frame.
    static bool FitToDisplays(WindowSettings& settings,
                              const std::vector<Window::Placement>& displays);
};

}  // namespace hideout
