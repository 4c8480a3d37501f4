#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/services/LocalAds.h"

namespace hideout {

/// What a recorded run started from: enough, with its input, to play the same game again.
struct ReplayStart {
    /// The game's version that recorded it; a replay needs the same.
    std::string version;
    uint32_t seed = 0;
    /// The current level when the run began.
    int level = 1;
    /// The role pressed as each level opens ("hide", "seek"), or empty: chosen by tapping.
    std::string role;
    /// The built-in bot played it: its won rounds were told once their bonus was paid, and
    /// the replay tells them the same way.
    bool bot = false;
    /// How the run's rewarded videos ended.
    AdsChoice ads = AdsChoice::Grant;
    /// The shop was opened as each level opened (--shop): not through input, so it is told.
    bool shop = false;
    int screenWidth = 540;
    int screenHeight = 960;
    /// Every saved value the run started from, by key (in a recording, all but the install's id).
    std::vector<std::pair<std::string, int>> saved;
};

/// One recorded happening and the frame whose input stage took it.
struct ReplayEntry {
    int64_t frame = 0;
    /// An input event, or (when false) the screen taking a new size.
    bool isInput = true;
    detail::InputSystem::Event input;
    int screenWidth = 0;
    int screenHeight = 0;
};

/// A recording read back. The format is in the README ("Replay files").
struct Replay {
    /// The first line of every replay file, with the format's version.
    static constexpr const char* kMagic = "hideout-replay 2";
    /// Most bytes a replay file may hold (64 MiB: hours of a finger dragging every frame); the
    /// recorder stops writing before a file would grow past it.
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    /// Most bytes in one line, its end of line not counted.
    static constexpr std::size_t kMaxLineBytes = 4096;

    ReplayStart start;
    std::vector<ReplayEntry> entries;
    /// Frames to play: the recorded end, or the last whole line's frame when the run was cut
    /// short.
    int64_t frames = 0;
    /// The recording has its end line (the run exited rather than being killed).
    bool ended = false;
    /// Empty, or one line `file:line: ...` saying that the recording ends in a cut line (a
    /// full disk stopped its last write half-way), which is left out: the whole lines before
    /// it are played.
    std::string cutShort;

    /// Reads and checks the whole file before anything is played. On a fault, false with
    /// `error` as one line, `file:line: what is wrong` (`file: ...` for one that is no regular
    /// file or larger than kMaxBytes).
    static bool Read(const std::filesystem::path& path, Replay& out, std::string& error);
    /// Reads replay text, naming it `fileName` in errors; as Read.
    static bool Parse(const std::string& text, const std::string& fileName, Replay& out,
                      std::string& error);

    /// A saved key in a file: bytes other than printable ASCII, and '%', as %XX.
    static std::string EscapeKey(const std::string& key);
    static std::string WordForAds(AdsChoice ads);
};

}  // namespace hideout
