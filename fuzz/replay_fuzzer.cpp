// libFuzzer target for the replay reader: any bytes at all must give a recording that keeps
// the rules the player relies on (frames forward and within the command line's bound, an
// end no earlier than the last event), or a refusal of one line naming the file and line.
// scripts/fuzz builds and runs it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "tools/Replay.h"
#include "tools/SaveCommand.h"

namespace hideout {
// The reader asks the shipped catalogue how many items a saved value may name; the fuzzer
// stands in with fixed counts rather than read the game's data files.
SaveSchema ShippedSaveSchema(std::string& /*error*/) {
    return SaveSchema(SaveSchema::ItemCounts{32, 32, 32, 32});
}
}  // namespace hideout

namespace {

// Breaks into the fuzzer as a crash, so a broken promise is saved like any other finding.
void Require(bool promise) {
    if (!promise) __builtin_trap();
}

bool OneLine(const std::string& text) {
    return text.find('\n') == std::string::npos && text.find('\r') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    replay.frames = 99;
    std::string error;
    if (!Replay::Parse(text, "fuzz.txt", replay, error)) {
        Require(error.rfind("fuzz.txt:", 0) == 0 && OneLine(error));
        Require(replay.entries.empty() && replay.frames == 0 && !replay.ended);
        return 0;
    }
    Require(replay.frames >= 0 && replay.frames <= kMaxFrames);
    Require(replay.start.screenWidth >= 1 && replay.start.screenHeight >= 1);
    Require(replay.start.level >= 1);
    int64_t last = 0;
    for (const ReplayEntry& entry : replay.entries) {
        Require(entry.frame >= 1 && entry.frame >= last && entry.frame <= replay.frames);
        Require(entry.isInput || (entry.screenWidth >= 1 && entry.screenHeight >= 1));
        last = entry.frame;
    }
    Require(replay.cutShort.empty() || (!replay.ended && OneLine(replay.cutShort)));
    for (const auto& [key, value] : replay.start.saved) Require(!key.empty());
    return 0;
}
