/*
 * Tests how a window's size and place are recovered and kept within bounds. Restore reads the
 * stored keys through PlayerPrefs into a WindowSettings, leaving the defaults where a value cannot
 * be used, and FitToDisplays shrinks and moves such settings to suit a list of displays. Both work
 * on plain values, so no window is opened.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/WindowPlacement.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Window.h"
#include "support/LogCapture.h"

namespace hideout {
namespace {

TEST(WindowPlacement, TheWindowOpensWhereItWasLeftUnlessThatCannotBeAWindow) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        int width, height;
        // Empty means no usable place is known; zero could not say that, being a real coordinate.
        std::optional<int> x, y;
        bool fullscreen;
        bool logged;
    };
    // Size and place are judged apart, but each as a pair. A width of 20 also discards the usable
    // height of 720, giving 540 x 960; an X of 900000 also discards Y = 0, yet 600 x 900 is kept.
    // Y = -30 is fine, since a desktop can reach above its origin.
    const std::vector<Case> cases = {
        {"first run", {}, 540, 960, std::nullopt, std::nullopt, false, false},
        {"left on a desktop",
         {{"Window_X", 40}, {"Window_Y", -30}, {"Window_Width", 1280}, {"Window_Height", 720}},
         1280,
         720,
         40,
         -30,
         false,
         false},
        {"left on the whole screen",
         {{"Window_Width", 800}, {"Window_Height", 800}, {"Window_Fullscreen", 1}},
         800,
         800,
         std::nullopt,
         std::nullopt,
         true,
         false},
        {"a size no window has",
         {{"Window_Width", 20}, {"Window_Height", 720}},
         540,
         960,
         std::nullopt,
         std::nullopt,
         false,
         true},
        {"a place no desktop has",
         {{"Window_X", 900000}, {"Window_Y", 0}, {"Window_Width", 600}, {"Window_Height", 900}},
         600,
         900,
         std::nullopt,
         std::nullopt,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = PrefsStore::OpenInMemory();
        for (const auto& [key, value] : c.stored) store->SetInt(key, value);
        PlayerPrefs::SetStore(store.get());
        test::LogCapture log;
        WindowSettings settings;
        WindowPlacement::Restore(settings);
        // Unhooked before this case's store is destroyed at the end of the loop body.
        PlayerPrefs::SetStore(nullptr);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.x, c.x);
        EXPECT_EQ(settings.y, c.y);
        EXPECT_EQ(settings.fullscreen, c.fullscreen);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    }
}

// A size stored on a bigger desktop, or an edited save's 16384 x 16384, took a minute and gigabytes
// for a few frames on a software renderer: it opens no larger than the display it goes on.
TEST(WindowPlacement, ASizeLargerThanItsDisplayIsShrunkToItAndKeptOnIt) {
    using P = Window::Placement;
    const std::vector<P> laptop = {{0, 0, 1920, 1080}};
    // The second display begins where the first ends, so x = 1920 is already on the second.
    const std::vector<P> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    struct Case {
        const char* what;
        std::vector<P> displays;
        int width, height;
        std::optional<int> x, y;
        int fitWidth, fitHeight;
        std::optional<int> fitX, fitY;
    };
    // Each side is cut on its own, then the place is pulled back: 800 x 1400 at (300, 200) keeps
    // its width, becomes 1080 tall and moves to y = 0, as 200 + 1080 would pass the bottom edge. A
    // window without a place stays without one, and an empty display list changes nothing.
    const std::vector<Case> cases = {
        {"an edited save's size", laptop, 16384, 16384, {}, {}, 1920, 1080, {}, {}},
        {"a size that fits", laptop, 540, 960, 100, 50, 540, 960, 100, 50},
        {"too tall only, pulled up onto the display", laptop, 800, 1400, 300, 200, 800, 1080, 300,
         0},
        {"the second screen's size, on it", twoScreens, 2560, 1440, 1920, 0, 2560, 1440, 1920, 0},
        {"the second screen's size, on the first", twoScreens, 2560, 1440, 0, 0, 1920, 1080, 0, 0},
        {"a place on no display: the first one's size", twoScreens, 3000, 2000, 9000, 9000, 1920,
         1080, 0, 0},
        {"no display known", {}, 16384, 16384, {}, {}, 16384, 16384, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.x = c.x;
        settings.y = c.y;
        const bool changed = WindowPlacement::FitToDisplays(settings, c.displays);
        // True if either side was cut, as when 1400 becomes 1080 and the width stays.
        EXPECT_EQ(changed, c.fitWidth != c.width || c.fitHeight != c.height);
        EXPECT_EQ(settings.width, c.fitWidth);
        EXPECT_EQ(settings.height, c.fitHeight);
        EXPECT_EQ(settings.x, c.fitX);
        EXPECT_EQ(settings.y, c.fitY);
    }
}

}  // namespace
}  // namespace hideout
