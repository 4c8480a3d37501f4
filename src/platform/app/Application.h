#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hideout {

/// What the game may ask about the app and the device, and the few things it may ask the
/// app to do. Process-wide, like the app itself.
class Application {
public:
    static std::string productName();
    static std::string version();
    /// Package identifier.
    static std::string identifier();
    /// A short description of the machine ("Linux x86_64").
    static std::string deviceModel();

    /// Where the app keeps what it saves; set at start-up.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    /// `override` if given, else $XDG_DATA_HOME/hideout, else ~/.local/share/hideout.
    /// Empty when none can be found (no HOME either).
    static std::filesystem::path ResolveDataDirectory(
        const std::optional<std::filesystem::path>& override);

    /// Where the app may keep files it can lose: $XDG_CACHE_HOME/hideout (an absolute
    /// $XDG_CACHE_HOME only), else ~/.cache/hideout; empty with no HOME either.
    static std::filesystem::path temporaryCachePath();
    /// The folder of the files shipped with the game (the levels, the item catalogue); see
    /// ShippedDataPath(), which the level and catalogue loaders read too.
    static std::filesystem::path dataPath();

    /// Frames per second the loop aims for; -1 means as fast as vsync allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Display refresh rate in Hz.
    static int refreshRate();
    static void SetRefreshRate(int hz);
    /// 0: vsync off (the default: the loop paces itself), 1: every refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);

    /// Running without a window (tests, benchmarks, the bot on a server). This and the quit
    /// request are facts of the process, kept in ProcessState, where the window and the
    /// renderer read them without asking the application.
    static bool isHeadless();
    static void SetHeadless(bool headless);

    /// Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool isQuitRequested();
    /// Withdraws a quit request, as a fresh run of the game starts.
    static void CancelQuit();

    /// Opens a link with the desktop's handler (xdg-open), passing it as one argument and
    /// never through a shell; a link that does not start with a scheme ("https:",
    /// "mailto:") is refused with a log line, so it cannot pass for an option. Headless runs
    /// only log it. When no program takes the link (xdg-open is missing, or exits with a
    /// failure: no handler for the scheme, or the handler failed), `onFailure` runs on the
    /// main thread at the start of a later frame, through the dispatcher.
    static void OpenURL(const std::string& url, std::function<void()> onFailure = {});
    /// Replaces the opener (tests): it answers whether a program took the link.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    /// Back to start-up values (for tests).
    static void Reset();
};

}  // namespace hideout
