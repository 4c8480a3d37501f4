#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "platform/services/LocalAds.h"

namespace hideout {

/// Most frames --frames may ask for (over six months at 60 per second).
inline constexpr int64_t kMaxFrames = 1000000000;
/// Most rounds --rounds may ask the bot for.
inline constexpr int kMaxRounds = 1000;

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
    /// Save the window's last frame to this PNG (needs a window).
    std::optional<std::filesystem::path> screenshot;
    /// Print a JSON object at exit.
    bool json = false;
    /// The role to play ("hide" or "seek"): pressed at each level's first frame, or, with
    /// autoplay, the bot's; empty: the player's choice (the bot alternates).
    std::string role;
    /// The built-in bot plays the player's side.
    bool autoplay = false;
    /// How every rewarded video ends (grant, decline, unavailable); unset: granted when
    /// headless, the player's choice in the window.
    std::optional<AdsChoice> ads;
    /// Game time advances 1/60 s per frame whatever the wall clock says, so a windowed run
    /// with a seed is repeatable.
    bool fixedStep = false;
    /// With autoplay: rounds to play before exiting.
    int rounds = 1;
    /// Check level files instead of playing: the given ones, or all of them when empty.
    bool validateLevels = false;
    std::vector<std::filesystem::path> levelFiles;
};

/// Parses `argv` into `options`. Returns -1 to go on and run, or the exit code to leave with:
/// 0 after --help or --version (printed to `out`), 2 for bad usage (one line on `err`).
int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                     std::ostream& err);

}  // namespace hideout
