/*
 * Moves a window's placement between the preference store and WindowSettings. Restoring checks
 * stored numbers against fixed limits only, so the caller fits the result to the real displays as
 * a second step before opening. Storing runs that same fit on a copy first, then writes just the
 * values that differ.
 */
#include "platform/app/WindowPlacement.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Window.h"

namespace hideout {

void WindowPlacement::Restore(WindowSettings& settings) {
    if (!PlayerPrefs::HasKey(kWidth) || !PlayerPrefs::HasKey(kHeight)) return;
    const int width = PlayerPrefs::GetInt(kWidth, settings.width);
    const int height = PlayerPrefs::GetInt(kHeight, settings.height);
    // Width and height are taken together or not at all: 1200 x 100 is refused whole, and the
    // place and full-screen flag are then not read either.
    if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize) {
        Debug::LogWarning("the stored window size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is out of range; opening at " +
                          std::to_string(settings.width) + " x " + std::to_string(settings.height));
        return;
    }
    settings.width = width;
    settings.height = height;
    settings.fullscreen = PlayerPrefs::GetInt(kFullscreen, 0) == 1;
    // A size without a full place is still used; x and y keep what the caller passed in.
    if (!PlayerPrefs::HasKey(kX) || !PlayerPrefs::HasKey(kY)) return;
    const int x = PlayerPrefs::GetInt(kX, 0);
    const int y = PlayerPrefs::GetInt(kY, 0);
    // A place on a display that has since gone is the window's own business (it centres
    // itself); here only values no desktop has are refused.
    if (x < -kMaxOffset || x > kMaxOffset || y < -kMaxOffset || y > kMaxOffset) {
        Debug::LogWarning("the stored window position is out of range; centring the window");
        return;
    }
    settings.x = x;
    settings.y = y;
}

bool WindowPlacement::FitToDisplays(WindowSettings& settings,
                                    const std::vector<Window::Placement>& displays) {
    if (displays.empty()) return false;
    const auto overlap = [](int a, int aSize, int b, int bSize) {
        // Negative when the two spans are apart, so a distant display fails the test below.
        return std::min(a + aSize, b + bSize) - std::max(a, b);
    };
    const Window::Placement* on = &displays.front();
    if (settings.x && settings.y) {
        for (const Window::Placement& d : displays) {
            // With displays at x 0 and 1920, both 1920 wide, a window 800 wide at x 1880 shows 40
            // on the first and 760 on the second, so the second is picked.
            if (overlap(*settings.x, settings.width, d.x, d.width) >= 64 &&
                overlap(*settings.y, settings.height, d.y, d.height) >= 64) {
                on = &d;
                break;
            }
        }
    }
    const WindowSettings before = settings;
    settings.width = std::min(settings.width, on->width);
    settings.height = std::min(settings.height, on->height);
    // Only a window that had to shrink is moved: a place the player chose otherwise stays.
    if (settings.x && settings.y &&
        (settings.width != before.width || settings.height != before.height)) {
        // The size is already cut to the display, so the upper bound cannot fall below the lower
        // one, which std::clamp requires. A 2560 wide window at x 300 on a 1920 wide display at 0
        // ends at x 0.
        settings.x = std::clamp(*settings.x, on->x, on->x + on->width - settings.width);
        settings.y = std::clamp(*settings.y, on->y, on->y + on->height - settings.height);
    }
    return settings.width != before.width || settings.height != before.height;
}

void WindowPlacement::Remember(const Window& window) {
    Window::Placement placement = window.windowedPlacement();
    // Restore would refuse so small a size, so the earlier stored placement is kept instead.
    if (placement.width < kMinSize || placement.height < kMinSize) return;
    WindowSettings shown;
    shown.width = placement.width;
    shown.height = placement.height;
    shown.x = placement.x;
    shown.y = placement.y;
    FitToDisplays(shown, Window::Displays());
    // Both places were set above and fitting never clears them, so they can be dereferenced.
    placement = {*shown.x, *shown.y, shown.width, shown.height};
    // Each write is a commit: a window that did not move costs none.
    const auto keep = [](std::string_view key, int value) {
        // The HasKey test matters for a value of 0: a missing key also reads as 0, and without x
        // or y stored Restore would skip the place.
        if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key, 0) != value) {
            PlayerPrefs::SetInt(key, value);
        }
    };
    keep(kX, placement.x);
    keep(kY, placement.y);
    keep(kWidth, placement.width);
    keep(kHeight, placement.height);
    keep(kFullscreen, window.fullscreen() ? 1 : 0);
}

}  // namespace hideout
