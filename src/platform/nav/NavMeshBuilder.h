#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/nav/NavMesh.h"

namespace hideout::detail {

/// Changes whenever BuildNavMeshData would turn the same input into other data, so that data
/// kept from an older build is never taken for this one's.
inline constexpr uint32_t kNavMeshBuilderVersion = 3;

/// Detour tile data made by the voxel build, freed with Detour's allocator unless handed on.
struct NavMeshData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> bytes;
    int size = 0;
    /// Number of navmesh polygons (for logs and benchmarks).
    int polygonCount = 0;
};

/// Voxelises the ground, cuts out the obstacles, erodes by the agent radius and turns the
/// rest into single-tile Detour data. Returns false with a reason in `error`.
bool BuildNavMeshData(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                      NavMeshData& out, std::string& error);

}  // namespace hideout::detail
