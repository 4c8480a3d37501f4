#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"

namespace hideout {

/// One search outward from a point over the whole current navmesh, kept so that the ways to
/// many targets cost one search instead of one each. PathTo gives the same straight path as
/// NavMesh::CalculatePath for a target the search reached.
/// @warning The answers are for the mesh as it was at Run; Run again after a new Build.
class NavMeshSearch {
public:
    /// Searches from `from` (within NavMesh::kOnMeshTolerance of the mesh) over the areas in
    /// `areaMask`. False, with nothing kept, when `from` is off the mesh or there is none.
    bool Run(const Vector3& from, int areaMask = NavMesh::AllAreas);
    /// Fills `path` with the straight way from the search's start to `to` and returns true
    /// when `to` is on the mesh (within 0.05 horizontally) and the search reached it; else
    /// clears `path` (invalid) and returns false. Allocates nothing once its buffers grew.
    bool PathTo(const Vector3& to, NavMeshPath& path);
    /// Polygons the last Run reached.
    int reachedCount() const { return static_cast<int>(_refs.size()); }

private:
    unsigned short _include = 0xffff;
    uint32_t _startRef = 0;
    Vector3 _start{0.0f};
    std::vector<uint32_t> _refs;
    std::vector<uint32_t> _parents;
    std::unordered_map<uint32_t, int> _indexOf;
    std::vector<uint32_t> _corridor;
};

}  // namespace hideout
