// libFuzzer target for the data loaders: any bytes at all must give a level or a one-line
// refusal, quickly and within bounded memory; a level that loads also gets its navmesh built,
// under a small grid bound so that each run stays fast. The same bytes go to the item
// catalogue's loader, which must give a catalogue that keeps the rules the game relies on, or
// faults of one line each. scripts/fuzz builds and runs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/nav/NavMeshBuilder.h"
#include "scenes/CatalogFile.h"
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

template <class T>
void RequireList(const std::vector<T>& items, hideout::E_ITEM_CATEGORY category) {
    Require(!items.empty() && items.size() <= static_cast<size_t>(hideout::kMaxCatalogItems));
    for (size_t i = 0; i < items.size(); ++i) {
        Require(items[i].id == static_cast<int>(i) && items[i].category == category);
        Require(items[i].price >= 0 && items[i].numberAds >= 1);
        Require(items[i].look.shapes.size() <= static_cast<size_t>(hideout::kMaxLookShapes));
    }
}

void FuzzCatalog(std::string_view text) {
    using namespace hideout;
    CatalogData catalogue;
    std::vector<std::string> faults;
    if (!ParseCatalog(text, "fuzz.json", catalogue, faults)) {
        Require(!faults.empty());
        for (const std::string& fault : faults) {
            Require(fault.rfind("fuzz.json:", 0) == 0);
            Require(fault.find('\n') == std::string::npos && fault.find('\r') == std::string::npos);
        }
        Require(catalogue.skins.empty() && catalogue.hats.empty() && catalogue.pets.empty() &&
                catalogue.emojis.empty());
        return;
    }
    Require(faults.empty());
    RequireList(catalogue.skins, E_ITEM_CATEGORY::SKIN);
    RequireList(catalogue.hats, E_ITEM_CATEGORY::HAT);
    RequireList(catalogue.pets, E_ITEM_CATEGORY::PET);
    RequireList(catalogue.emojis, E_ITEM_CATEGORY::EMOJI);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzCatalog(text);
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
