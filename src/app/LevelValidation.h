#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace hideout {

/// Checks level files: each must load, build its navmesh and let the player reach every
/// character, portal and item on that mesh (portals carry a walker to their partner). Checks
/// all the game's levels when `files` is empty. One line per good level on `out` and a last
/// line "N levels ok"; each fault as one line on `err`.
/// Returns the exit code: 0 when every file is good, 1 otherwise.
int ValidateLevels(const std::vector<std::filesystem::path>& files, std::ostream& out,
                   std::ostream& err);

}  // namespace hideout
