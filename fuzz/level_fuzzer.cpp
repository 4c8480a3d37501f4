// libFuzzer target for the level loader: any bytes at all must give a level or a one-line
// refusal, quickly and within bounded memory; a level that loads also gets its navmesh built,
// under a small grid bound so that each run stays fast. scripts/fuzz builds and runs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/nav/NavMeshBuilder.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelNavMesh.h"

namespace {

// 200 x 200 voxels: small enough for thousands of builds a second, large enough that the
// fuzzer's maps are built rather than all refused.
constexpr long kFuzzNavGridCells = 200 * 200;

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

    NavMeshBuildSettings settings = NavMeshSettingsFor(level);
    settings.maxGridCells = kFuzzNavGridCells;
    detail::NavMeshData mesh;
    if (!detail::BuildNavMeshData(NavMeshSourceFor(level), settings, mesh, error)) {
        Require(!error.empty() && error.find('\n') == std::string::npos);
    } else {
        Require(mesh.bytes != nullptr && mesh.polygonCount > 0);
    }
    return 0;
}
