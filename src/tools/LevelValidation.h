#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace hideout {

/// Checks level files: each must load, build its navmesh and let the player reach every
/// character, portal and item on that mesh (portals carry a walker to their partner). Checks
/// all the game's levels when `files` is empty. A file named catalog.json is checked as the
/// item catalogue instead, every fault with its place; with no files the shipped catalogue is
/// checked too. One line per good file on `out`, then "N levels ok" and "catalogue ok"; each
/// fault as one line on `err`.
/// Returns the exit code: 0 when every file is good, 1 otherwise.
int ValidateLevels(const std::vector<std::filesystem::path>& files, std::ostream& out,
                   std::ostream& err);

}  // namespace hideout
