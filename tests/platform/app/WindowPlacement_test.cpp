/*
 * Checks how saved window preferences become the settings a window opens with, and that unusable
 * values are dropped with a log line. Each case fills its own in-memory store, installs it behind
 * PlayerPrefs, restores onto default settings and compares the result.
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
        // Empty when no position is to be applied, as on a first run.
        std::optional<int> x, y;
        bool fullscreen;
        bool logged;
    };
    // Size and place are judged apart, each as a pair. A width of 20 also discards the good height
    // of 720, giving 540 by 960, while an x of 900000 discards y = 0 but keeps 600 by 900. A
    // negative y such as -30 is valid, since a desktop can extend above its main screen.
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
        // Created after the store is filled, so lines logged while filling it are not counted.
        test::LogCapture log;
        WindowSettings settings;
        WindowPlacement::Restore(settings);
        // PlayerPrefs was given a bare pointer, so it is detached before `store` is destroyed at
        // the end of this pass.
        PlayerPrefs::SetStore(nullptr);
        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.x, c.x);
        EXPECT_EQ(settings.y, c.y);
        EXPECT_EQ(settings.fullscreen, c.fullscreen);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    }
}

}  // namespace
}  // namespace hideout
