// libFuzzer target for the level loader: any bytes at all must give a level or a one-line
// refusal, quickly and within bounded memory. scripts/fuzz builds and runs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenes/LevelFile.h"

namespace {

// Breaks into the fuzzer as a crash, so a broken promise is saved like any other finding.
void Require(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    std::string error;
    if (!ParseLevel(text, "fuzz.json", level, error)) {
        Require(error.rfind("fuzz.json:", 0) == 0);
        Require(error.find('\n') == std::string::npos && error.find('\r') == std::string::npos);
        Require(level.name.empty() && level.grid.cells.empty() && level.walls.empty());
        return 0;
    }
    // What the game relies on once a level is accepted.
    const int characters = static_cast<int>(level.characterSpawns.size());
    Require(characters >= kMinCharacters && characters <= kMaxCharacters);
    Require(level.targetCatchEnemy >= 1 && level.targetCatchEnemy <= characters);
    Require(level.grid.width >= 1 && level.grid.width <= kMaxMapCells);
    Require(level.grid.height >= 1 && level.grid.height <= kMaxMapCells);
    Require(level.grid.cells.size() ==
            static_cast<std::size_t>(level.grid.width) * level.grid.height);
    Require(level.portals.size() % 2 == 0);
    Require(!level.name.empty() && level.name.size() <= kMaxLevelNameBytes);
    for (const LevelDoor& door : level.doors) Require(door.cells >= 1 && door.cells <= 3);
    return 0;
}
