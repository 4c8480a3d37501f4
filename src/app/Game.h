#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/CommandLine.h"

namespace hideout {

/// Headless runs without --frames stop after this many frames.
inline constexpr int64_t kDefaultHeadlessFrames = 600;
/// With autoplay and no --frames: the most frames a round may take (2.5 minutes at 60 per
/// second), so a stuck bot still ends the run.
inline constexpr int64_t kAutoplayFramesPerRound = 9000;

class PrefsStore;

/// Opens the saved progress where `options` say (sets `dataDir`); nullptr after one error
/// line on `err`.
std::unique_ptr<PrefsStore> OpenSavedProgress(const Options& options, std::ostream& err,
                                              std::filesystem::path& dataDir);

struct Replay;

/// What the level designers' tools add to a run of the game.
struct RunHooks {
    /// Play on fresh saved values in memory: the player's save and data directory are never
    /// opened, so nothing of theirs is read or written.
    bool fresh = false;
    /// Play this recording back (its saved values in memory, its input only).
    const Replay* replay = nullptr;
    /// Once a frame, after the frame's updates and the round report.
    std::function<void()> everyFrame;
};

/// Runs the game as `options` say: opens the saved progress, builds the entry scene and
/// drives frames until done. JSON goes to `out`; errors are one line on `err`.
/// Returns the process exit code: 0 on success, 1 on a failure.
int RunGame(const Options& options, std::ostream& out, std::ostream& err,
            const RunHooks& hooks = {});

}  // namespace hideout
