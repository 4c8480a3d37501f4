#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include "bot/BotSkill.h"
#include "platform/services/LocalAds.h"

namespace hideout {

/// Most frames --frames may ask for (over six months at 60 per second).
inline constexpr int64_t kMaxFrames = 1000000000;
/// Most rounds --rounds may ask the bot for.
inline constexpr int kMaxRounds = 1000;
/// Most seeds --seeds and processes --jobs may ask for.
inline constexpr int kMaxSeeds = 1000;
inline constexpr int kMaxJobs = 256;

/// What the command line asked for.
struct Options {
    /// Run without a window.
    bool headless = false;
    /// Frames to run before exiting; unset: the mode's default.
    std::optional<int64_t> frames;
    /// Level to store as the current one before the game starts (UserData's level range).
    std::optional<int> level;
    /// Seed of the shared random generator; unset: a fresh one each run.
    std::optional<uint32_t> seed;
    /// Where saved progress lives; unset: the user's data directory.
    std::optional<std::filesystem::path> dataDir;
    /// Forget saved progress before starting.
    bool reset = false;
    /// The window's client size in screen units; unset: where the last run left it (540 x 960
    /// the first time, and always for --screenshot).
    std::optional<std::pair<int, int>> windowSize;
    /// Save the window's last frame to this PNG (needs a window).
    std::optional<std::filesystem::path> screenshot;
    /// Print a JSON object at exit.
    bool json = false;
    /// The role to play ("hide" or "seek"): pressed at each level's first frame, or, with
    /// autoplay, the bot's; empty: the player's choice (the bot alternates).
    std::string role;
    /// The built-in bot plays the player's side.
    bool autoplay = false;
    /// How well the bot plays (--autoplay, --balance, --heatmap); --balance plays the other
    /// skill too, for its chart.
    BotSkill skill = BotSkill::Skilled;
    /// Open the skins panel's shop as each level opens.
    bool shop = false;
    /// How every rewarded video ends (grant, decline, unavailable); unset: granted when
    /// headless, the player's choice in the window.
    std::optional<AdsChoice> ads;
    /// Game time advances 1/60 s per frame whatever the wall clock says, so a windowed run
    /// with a seed is repeatable.
    bool fixedStep = false;
    /// With autoplay: rounds to play before exiting.
    int rounds = 1;
    /// Record no analytics at all, whatever the start panel's switch says.
    bool noAnalytics = false;
    /// List the scheduled notifications instead of playing.
    bool listNotifications = false;
    /// Multisampling of the window's 3D picture (0, 2, 4 or 8), stored for later runs; unset:
    /// the stored choice, else 4 on a GPU and 0 on a software renderer.
    std::optional<int> msaa;
    /// Size of the window's 3D picture in percent of the window (25 to 100), stored for later
    /// runs; unset: the stored choice, else 100.
    std::optional<int> renderScale;
    /// Check level files instead of playing: the given ones, or all of them when empty.
    bool validateLevels = false;
    std::vector<std::filesystem::path> levelFiles;
    /// Write every saved value to this file and exit.
    std::optional<std::filesystem::path> exportSave;
    /// Check this save file, then make it the saved progress (the old one kept aside), and exit.
    std::optional<std::filesystem::path> importSave;
    /// Write the run down to this file as it goes.
    std::optional<std::filesystem::path> record;
    /// Play this recording back instead of a new game.
    std::optional<std::filesystem::path> replay;
    /// Play the bot on every level of `levels` in both roles and report its win rates.
    bool balance = false;
    /// Draw where the seekers looked on this level (1..30).
    std::optional<int> heatmap;
    /// Bot rounds per level and role (--balance, --heatmap); unset: the tool's default.
    std::optional<int> seeds;
    /// First and last level of --balance.
    int firstLevel = 1;
    int lastLevel = 30;
    /// Processes at once for --balance; unset: one per core.
    std::optional<int> jobs;
    /// The chart or picture a tool writes; unset: the tool's default name.
    std::optional<std::filesystem::path> out;
};

/// Parses `argv` into `options`. Returns -1 to go on and run, or the exit code to leave with:
/// 0 after --help or --version (printed to `out`), 2 for bad usage (one line on `err`).
int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                     std::ostream& err);

}  // namespace hideout
