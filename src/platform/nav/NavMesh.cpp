/*
 * Forwards navmesh building and queries to the current engine's NavWorld, which holds the mesh and
 * the cache directory. Build reads that directory when it starts, so SetCacheDirectory affects
 * only later builds. The queries and Clear look the world up with Find and report false or do
 * nothing when there is none.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/NavWorld.h"

namespace hideout {

using detail::NavWorld;

bool NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                    std::string& error) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        error = "no engine to build the navmesh for";
        return false;
    }
    NavWorld& world = engine->Subsystem<NavWorld>();
    const std::filesystem::path& cache = world.cacheDirectory();
    // Reset before any work, so a build that fails or runs afresh reads as not cached.
    world.lastBuildCached = false;
    uint64_t key = 0;
    if (!cache.empty()) {
        key = detail::NavMeshCache::KeyOf(source, settings);
        detail::NavMeshData cached;
        // Data that Detour refuses is as good as missing: build it afresh below.
        std::string ignored;
        if (detail::NavMeshCache::Load(cache, key, cached) &&
            world.Install(std::move(cached), settings, ignored)) {
            world.lastBuildCached = true;
            return true;
        }
    }
    detail::NavMeshData data;
    if (!detail::BuildNavMeshData(source, settings, data, error)) return false;
    // Stored before Install, which is handed the data by move.
    if (!cache.empty()) detail::NavMeshCache::Store(cache, key, data);
    return world.Install(std::move(data), settings, error);
}

void NavMesh::SetCacheDirectory(std::filesystem::path directory) {
    if (Engine* engine = Engine::TryCurrent())
        engine->Subsystem<NavWorld>().SetCacheDirectory(std::move(directory));
}

bool NavMesh::LastBuildWasCached() {
    NavWorld* world = NavWorld::Find();
    return world && world->lastBuildCached;
}

void NavMesh::Clear() {
    if (NavWorld* world = NavWorld::Find()) world->Clear();
}

bool NavMesh::IsBuilt() {
    NavWorld* world = NavWorld::Find();
    return world && world->built();
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh) {
    NavWorld* world = NavWorld::Find();
    return world && world->Sample(point, maxDistance, onMesh);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                            NavMeshPath& path) {
    // Cleared ahead of every early return, so a failed query can't leave the previous route in a
    // reused path.
    path.ClearCorners();
    NavWorld* world = NavWorld::Find();
    if (!world || !world->built()) return false;
    dtQueryFilter filter;
    // The cast keeps the low 16 bits: AllAreas (-1) becomes 0xFFFF and matches any flag, while a
    // mask of 1 admits only polygons with flag bit 0 set.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask));
    filter.setExcludeFlags(0);
    NavWorld::Route route;
    if (!world->FindRoute(from, to, filter, route)) return false;
    path.status = route.status;
    for (int i = 0; i < route.cornerCount; ++i) path.corners.push_back(world->Corner(i));
    return true;
}

}  // namespace hideout
