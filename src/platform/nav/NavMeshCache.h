#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

namespace hideout::detail {

/// Built navmesh data kept on disk, one file per build input, so that opening a level a second
/// time skips the voxel build. A file is used only when its header, its key and a checksum of
/// its bytes all match; anything else reads as a miss and is overwritten by the next Store.
class NavMeshCache {
public:
    /// Everything the built data depends on: the floor, the obstacles in order, every build
    /// setting, the builder's own version and Detour's data version.
    static uint64_t KeyOf(const NavMeshSource& source, const NavMeshBuildSettings& settings);

    /// The file that holds the data for `key` inside `directory`.
    static std::filesystem::path PathOf(const std::filesystem::path& directory, uint64_t key);

    /// Reads the data for `key` into `out`. False (leaving `out` empty) when there is no such
    /// file or it does not check out.
    static bool Load(const std::filesystem::path& directory, uint64_t key, NavMeshData& out);

    /// Writes `data` as the entry for `key`, whole or not at all, making `directory` if needed.
    /// False when it could not be written (a read-only or full disk): the cache is optional.
    static bool Store(const std::filesystem::path& directory, uint64_t key,
                      const NavMeshData& data);
};

}  // namespace hideout::detail
