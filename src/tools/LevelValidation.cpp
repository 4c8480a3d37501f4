/*
 * Checks level files and item catalogues, and prints a line for each good file or its faults.
 * ValidateLevels splits the paths into the two kinds, checks the catalogues first, then loads each
 * level, builds its navmesh and has FirstUnreachable walk it. The path queries name no mesh and
 * rely on the one built just before, so a level's Build must come directly ahead of its walk. A
 * bad file is reported and passed over, so the rest are still checked.
 */
#include "tools/LevelValidation.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "scenes/CatalogFile.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelNavMesh.h"
#include "scenes/LevelWorld.h"

namespace hideout {

namespace {
// `what` points at a string literal and owns nothing. A `portalPair` of 0 marks a place that is no
// portal, so real pairs need a number other than 0.
struct Place {
    const char* what;
    Vector3 position;
    int portalPair = 0;  // portals only
};

// The order matters for the report: FirstUnreachable names the first missing place in this list,
// so an unreachable character is named before an unreachable coin.
std::vector<Place> PlacesToReach(const LevelData& level) {
    std::vector<Place> places;
    for (const Vector3& p : level.characterSpawns) places.push_back({"character", p});
    for (const LevelPortal& p : level.portals) places.push_back({"portal", p.position, p.pair});
    for (const LevelDoor& d : level.doors) places.push_back({"door", d.position});
    for (const Vector3& p : level.paints) places.push_back({"paint", p});
    for (const Vector3& p : level.coins) places.push_back({"coin", p});
    for (const Vector3& p : level.chests) places.push_back({"chest", p});
    for (const LevelPickUp& p : level.pickUps) places.push_back({"pick-up", p.position});
    return places;
}

// Gives the position on the ground plane, leaving out the height `y`.
std::string Where(const Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.z);
    return text;
}

// Walks out from the player start: a place counts as reached when a complete path leads to
// it from the start or from a portal already reached; reaching a portal also reaches its
// partner, the way a walker arrives there.
std::string FirstUnreachable(const LevelData& level) {
    std::vector<Place> places = PlacesToReach(level);
    std::vector<bool> reached(places.size(), false);
    std::vector<Vector3> origins{level.playerStart};
    NavMeshPath path;
    // Passes repeat because a portal found late can open places earlier in the list. Say a
    // character at index 0 stands beyond the portals at 3 and 4: the first pass misses it, reaches
    // 3, marks 4 and adds both as origins, and the second pass finds it. Every further pass needs
    // a newly reached place, so the loop ends.
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < places.size(); ++i) {
            if (reached[i]) continue;
            for (const Vector3& from : origins) {
                NavMesh::CalculatePath(from, places[i].position, NavMesh::AllAreas, path);
                // A partial path stops short of the place, so only a complete one counts.
                if (path.status != NavMeshPathStatus::PathComplete) continue;
                reached[i] = true;
                progress = true;
                if (places[i].portalPair == 0) break;
                for (size_t j = 0; j < places.size(); ++j) {
                    // The partner is marked without a path of its own, and the test on `reached`
                    // keeps it from being added as an origin twice.
                    if (j != i && places[j].portalPair == places[i].portalPair && !reached[j]) {
                        reached[j] = true;
                        origins.push_back(places[j].position);
                    }
                }
                origins.push_back(places[i].position);
                // This break is required, not just a shortcut: the push_back calls above may move
                // the storage of `origins`, which would leave `from` and the loop's iterators
                // dangling.
                break;
            }
        }
    }
    for (size_t i = 0; i < places.size(); ++i) {
        if (!reached[i]) {
            return std::string("the ") + places[i].what + " at " + Where(places[i].position) +
                   " cannot be reached on the navmesh from the player start";
        }
    }
    // Empty means every place was reached; the caller tests for that.
    return {};
}

// Only the file name decides, whatever the folder, and the case must match.
bool IsCatalogFile(const std::filesystem::path& path) {
    return path.filename() == "catalog.json";
}

// Every fault of the catalogue, each with its place, so a broken copy is mended in one pass.
bool ValidateCatalog(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    CatalogData catalogue;
    std::vector<std::string> faults;
    if (!LoadCatalogFile(path.string(), catalogue, faults)) {
        for (const std::string& fault : faults) err << fault << "\n";
        return false;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%-16s %zu skins, %zu hats, %zu pets, %zu emojis",
                  path.filename().string().c_str(), catalogue.skins.size(), catalogue.hats.size(),
                  catalogue.pets.size(), catalogue.emojis.size());
    out << line << "\n";
    return true;
}
}  // namespace

int ValidateLevels(const std::vector<std::filesystem::path>& files, std::ostream& out,
                   std::ostream& err) {
    std::vector<std::filesystem::path> paths;
    std::vector<std::filesystem::path> catalogues;
    // Both arms are vectors of the same type, so the conditional yields the vector itself, not a
    // copy, and push_back fills the right list.
    for (const auto& file : files) (IsCatalogFile(file) ? catalogues : paths).push_back(file);
    if (files.empty()) {
        for (int level = 1; level <= kLevelCount; ++level) paths.emplace_back(LevelFilePath(level));
        catalogues.emplace_back(CatalogFilePath());
    }
    bool cataloguesGood = true;
    for (const auto& catalogue : catalogues) {
        // The call stands left of `&&` so that it runs for every catalogue; the other way round,
        // the first failure would skip the checks after it.
        cataloguesGood = ValidateCatalog(catalogue, out, err) && cataloguesGood;
    }
    Engine engine;
    int good = 0;
    for (const auto& path : paths) {
        const std::string file = path.string();
        LevelData level;
        std::string error;
        if (!LoadLevelFile(file, level, error)) {
            err << error << "\n";
            continue;
        }
        // The time covers preparing the navmesh source and settings as well as the build, but not
        // loading the file.
        const auto start = std::chrono::steady_clock::now();
        const bool built =
            NavMesh::Build(NavMeshSourceFor(level), NavMeshSettingsFor(level), error);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!built) {
            err << file << ": navmesh: " << error << "\n";
            continue;
        }
        if (const std::string unreachable = FirstUnreachable(level); !unreachable.empty()) {
            err << file << ": " << unreachable << "\n";
            continue;
        }
        char line[256];
        std::snprintf(line, sizeof line, "%-16s %-22s %2dx%-2d %2zu characters  navmesh %6.1f ms",
                      path.filename().string().c_str(), level.name.c_str(), level.grid.width,
                      level.grid.height, level.characterSpawns.size(), ms);
        out << line << "\n";
        ++good;
    }
    const int total = static_cast<int>(paths.size());
    if (!cataloguesGood) err << "hideout: the catalogue failed\n";
    // Also taken when only catalogues were named: good and total are both 0, the level line is
    // left out and the catalogues alone decide the exit code.
    if (good == total) {
        if (total > 0) out << total << (total == 1 ? " level ok" : " levels ok") << "\n";
        if (!catalogues.empty() && cataloguesGood) out << "catalogue ok\n";
        return cataloguesGood ? 0 : 1;
    }
    err << "hideout: " << (total - good) << " of " << total << " level" << (total == 1 ? "" : "s")
        << " failed\n";
    return 1;
}

}  // namespace hideout
