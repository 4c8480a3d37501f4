#include "platform/nav/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshBuilder.h"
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
    detail::NavMeshData data;
    if (!detail::BuildNavMeshData(source, settings, data, error)) return false;
    return engine->Subsystem<NavWorld>().Install(std::move(data), settings, error);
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
    path.ClearCorners();
    NavWorld* world = NavWorld::Find();
    if (!world || !world->built()) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask));
    filter.setExcludeFlags(0);
    NavWorld::Route route;
    if (!world->FindRoute(from, to, filter, route)) return false;
    path.status = route.status;
    for (int i = 0; i < route.cornerCount; ++i) path.corners.push_back(world->Corner(i));
    return true;
}

}  // namespace hideout
