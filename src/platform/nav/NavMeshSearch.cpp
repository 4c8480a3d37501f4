/*
 * Searches the navmesh outward from one point, then answers any number of path queries from that
 * single search. Run keeps the polygons reached in _refs and, at the same index in _parents, the
 * polygon each was reached from. PathTo climbs those parents from the target's polygon and has the
 * world turn the corridor into corners, so it needs a successful Run first and reuses its area
 * mask.
 */
#include "platform/nav/NavMeshSearch.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/NavWorld.h"

namespace hideout {

using detail::NavWorld;

bool NavMeshSearch::Run(const Vector3& from, int areaMask) {
    _refs.clear();
    _parents.clear();
    _indexOf.clear();
    _include = static_cast<unsigned short>(areaMask);
    NavWorld* world = NavWorld::Find();
    if (!world || !world->built()) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(_include);
    filter.setExcludeFlags(0);
    dtPolyRef startRef = 0;
    if (!world->SearchAround(from, filter, startRef, _start, _refs, _parents)) return false;
    _startRef = startRef;
    _indexOf.reserve(_refs.size());
    for (size_t i = 0; i < _refs.size(); ++i) _indexOf.emplace(_refs[i], static_cast<int>(i));
    return true;
}

bool NavMeshSearch::PathTo(const Vector3& to, NavMeshPath& path) {
    path.ClearCorners();
    NavWorld* world = NavWorld::Find();
    if (!world || !world->built() || _refs.empty()) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(_include);
    filter.setExcludeFlags(0);
    // As CalculatePath's complete paths: the target itself is on the mesh.
    dtPolyRef endRef = 0;
    Vector3 end;
    if (!world->FindNearest(to, NavWorld::kReachTolerance, filter, endRef, end)) return false;
    auto found = _indexOf.find(endRef);
    if (found == _indexOf.end()) return false;
    // Walk the tree back to the start, then turn the corridor round.
    _corridor.clear();
    // For parents A <- B <- C and a target in C this collects C, B, A. The size bound ends the
    // climb even if parents formed a loop.
    for (int i = found->second; i >= 0 && _corridor.size() < _refs.size();) {
        _corridor.push_back(_refs[static_cast<size_t>(i)]);
        const dtPolyRef parent = _parents[static_cast<size_t>(i)];
        if (!parent) break;
        auto up = _indexOf.find(parent);
        i = up == _indexOf.end() ? -1 : up->second;
    }
    // A chain that broke off early does not connect to _start, so it counts as unreachable.
    if (_corridor.back() != _startRef) return false;
    std::reverse(_corridor.begin(), _corridor.end());
    const int corners =
        world->StraightPath(_start, end, _corridor.data(), static_cast<int>(_corridor.size()));
    if (corners == 0) return false;
    for (int i = 0; i < corners; ++i) path.corners.push_back(world->Corner(i));
    path.status = NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace hideout
