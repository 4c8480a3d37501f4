#pragma once

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"

class dtCrowd;
class dtNavMesh;

namespace hideout {

class NavMeshAgent;

namespace detail {

/// The engine's navigation state: the Detour mesh, its query object and every buffer a query
/// needs (made once, so that path queries never allocate), the crowd the agents walk in, and
/// the list of enabled agents. An engine subsystem; NavMesh and NavMeshAgent are its faces.
class NavWorld {
public:
    /// Most polygons a path may cross, and most corners a straight path may have.
    static constexpr int kMaxPathPolys = 2048;
    static constexpr int kMaxCorners = 2048;
    /// A path reaches its target when it ends this close to it horizontally.
    static constexpr float kReachTolerance = 0.05f;

    /// Hooks the crowd update into the engine's agents stage.
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// How every agent of the crowd samples its avoidance velocities.
    static dtObstacleAvoidanceParams AvoidanceParams();
    /// The current engine's world, or nullptr when there is no engine or it has none yet.
    static NavWorld* Find();

    /// Replaces the navmesh with `data`; agents move over to the new one.
    bool Install(detail::NavMeshData data, const NavMeshBuildSettings& settings,
                 std::string& error);
    /// Drops the navmesh and the crowd; agents stay registered, off the mesh.
    void Clear();
    /// Whether a navmesh is installed.
    bool built() const { return _query != nullptr; }
    /// Where built data is kept between runs; empty for nowhere.
    const std::filesystem::path& cacheDirectory() const { return _cacheDirectory; }
    void SetCacheDirectory(std::filesystem::path directory) {
        _cacheDirectory = std::move(directory);
    }
    /// Whether the mesh now installed came from the cache.
    bool lastBuildCached = false;
    /// The settings the current mesh was built with.
    const NavMeshBuildSettings& settings() const { return _settings; }

    /// Nearest mesh point to `p` no farther than `reach` horizontally and the agent height
    /// vertically.
    bool FindNearest(const Vector3& p, float reach, const dtQueryFilter& filter, dtPolyRef& ref,
                     Vector3& onMesh) const;
    /// Nearest mesh point to `p` wherever it is.
    bool FindNearestAnywhere(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref,
                             Vector3& onMesh) const;
    /// Nearest mesh point within a straight-line distance.
    bool Sample(const Vector3& p, float maxDistance, Vector3& onMesh) const;

    /// The outcome of a path search; the corners stay in the world's buffer until the next
    /// search.
    struct Route {
        NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
        /// The polygon the path ends on, and the end point on it.
        dtPolyRef endRef = 0;
        Vector3 end{0.0f};
        /// Corners in the world's buffer, start and end included.
        int cornerCount = 0;
    };
    /// Searches from `from` (within NavMesh::kOnMeshTolerance of the mesh) to the reachable
    /// point nearest `to`. False when the start is off the mesh.
    bool FindRoute(const Vector3& from, const Vector3& to, const dtQueryFilter& filter,
                   Route& route);
    /// Every polygon reachable from `from` (within NavMesh::kOnMeshTolerance of the mesh),
    /// each with the polygon it is reached through (0 for the start's own), in one search.
    /// False when the start is off the mesh.
    bool SearchAround(const Vector3& from, const dtQueryFilter& filter, dtPolyRef& startRef,
                      Vector3& start, std::vector<dtPolyRef>& refs,
                      std::vector<dtPolyRef>& parents);
    /// The straight path from `start` to `end` through the corridor `polys` (start's polygon
    /// first), into the corner buffer; its corner count, 0 when there is none.
    int StraightPath(const Vector3& start, const Vector3& end, const dtPolyRef* polys, int count);
    /// Corner `i` of the last route.
    Vector3 Corner(int i) const {
        return {_corners[i * 3], _corners[i * 3 + 1], _corners[i * 3 + 2]};
    }
    /// Length of the straight path along an agent's corridor to `destination`.
    float CorridorLength(const NavMeshAgent& agent, const Vector3& destination);

    /// Every area passes.
    const dtQueryFilter& defaultFilter() const { return _filter; }
    /// The crowd of the current mesh; nullptr without one.
    dtCrowd* crowd() const { return _crowd; }
    /// The crowd `agent` walks in: the shared one, or the one of the agents that avoid
    /// nobody and whom nobody avoids. nullptr without a mesh.
    dtCrowd* crowdOf(const NavMeshAgent& agent) const;

    /// Adds an enabled agent, placing it in the crowd when there is a mesh.
    void Register(NavMeshAgent& agent);
    /// Takes an agent out of the crowd and the list.
    void Unregister(NavMeshAgent& agent);
    /// Every enabled agent, on the mesh or not.
    const std::vector<NavMeshAgent*>& agents() const { return _agents; }

    /// One crowd step of `dt` seconds of game time, with the agents' transforms on either
    /// side of it.
    void Update(float dt);

private:
    void Release();
    void DetachAgents();
    void AttachAgents();

    NavMeshBuildSettings _settings;
    std::filesystem::path _cacheDirectory;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtCrowd* _crowd = nullptr;
    dtCrowd* _apartCrowd = nullptr;
    dtQueryFilter _filter;
    Vector3 _boundsMin{0.0f}, _boundsMax{0.0f};

    std::vector<dtPolyRef> _polys;
    std::vector<float> _corners;
    std::vector<unsigned char> _cornerFlags;
    std::vector<dtPolyRef> _cornerRefs;

    std::vector<NavMeshAgent*> _agents;
};

}  // namespace detail
}  // namespace hideout
