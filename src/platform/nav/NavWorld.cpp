#include "platform/nav/NavWorld.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNode.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"

namespace hideout::detail {

namespace {

// Enough for an A* over every polygon of a 60 x 60 arena with a few hundred walls.
constexpr int kQueryNodes = 8192;
// Agents that avoid nobody are few: a pet or two.
constexpr int kMaxApartAgents = 8;

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

NavWorld::NavWorld()
    : _polys(kMaxPathPolys),
      _corners(kMaxCorners * 3),
      _cornerFlags(kMaxCorners),
      _cornerRefs(kMaxCorners) {
    _filter.setIncludeFlags(0xffff);
    _filter.setExcludeFlags(0);
    // The hook finds the world again each frame rather than capturing it: the engine keeps
    // hooks until it dies, and the world may go first.
    Engine::Current().AddStageHook(FrameStage::Agents, [] {
        if (NavWorld* world = Find()) world->Update(Time::deltaTime());
    });
}

NavWorld::~NavWorld() {
    // Agents are gone before subsystems die; any left over simply forget their slot (the
    // engine's subsystem table is being torn down, so no lookups from here).
    for (NavMeshAgent* agent : _agents) {
        agent->_crowdIndex = -1;
        agent->_steering = false;
    }
    Release();
}

dtObstacleAvoidanceParams NavWorld::AvoidanceParams() {
    // One avoidance setup for everyone: adaptive sampling at a quality that keeps twenty
    // agents well under a millisecond. Lower ones (5/2/2, 5/2/3, 7/2/2) were tried: each
    // left the seeker or the hiders frozen against each other for 0.5-2.7 % of a round.
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    return avoidance;
}

NavWorld* NavWorld::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<NavWorld>() : nullptr;
}

void NavWorld::Release() {
    dtFreeCrowd(_crowd);
    dtFreeCrowd(_apartCrowd);
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
    _crowd = nullptr;
    _apartCrowd = nullptr;
    _query = nullptr;
    _mesh = nullptr;
}

bool NavWorld::Install(NavMeshData data, const NavMeshBuildSettings& settings, std::string& error) {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtCrowd* apart = dtAllocCrowd();
    auto fail = [&](const char* what) {
        dtFreeCrowd(crowd);
        dtFreeCrowd(apart);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        error = what;
        return false;
    };
    if (!mesh || !query || !crowd || !apart) return fail("out of memory for the navmesh");
    if (dtStatusFailed(mesh->init(data.bytes.get(), data.size, DT_TILE_FREE_DATA)))
        return fail("Detour refused the navmesh data");
    data.bytes.release();  // the mesh owns it now
    if (dtStatusFailed(query->init(mesh, kQueryNodes)))
        return fail("Detour could not make a navmesh query");
    const int maxAgents = std::clamp(settings.maxAgents, 1, 1024);
    if (!crowd->init(maxAgents, std::max(settings.maxAgentRadius, 0.01f), mesh))
        return fail("Detour could not make the crowd");

    const dtObstacleAvoidanceParams avoidance = AvoidanceParams();
    // The agents that avoid nobody walk a crowd of their own, with the same steering.
    if (!apart->init(kMaxApartAgents, std::max(settings.maxAgentRadius, 0.01f), mesh))
        return fail("Detour could not make the crowd");
    for (dtCrowd* c : {crowd, apart}) {
        c->setObstacleAvoidanceParams(0, &avoidance);
        c->getEditableFilter(0)->setIncludeFlags(0xffff);
    }

    DetachAgents();
    Release();
    _mesh = mesh;
    _query = query;
    _crowd = crowd;
    _apartCrowd = apart;
    _settings = settings;
    const dtMeshHeader* header = static_cast<const dtNavMesh*>(_mesh)->getTile(0)->header;
    _boundsMin = {header->bmin[0], header->bmin[1], header->bmin[2]};
    _boundsMax = {header->bmax[0], header->bmax[1], header->bmax[2]};
    AttachAgents();
    return true;
}

void NavWorld::Clear() {
    DetachAgents();
    Release();
}

void NavWorld::DetachAgents() {
    for (NavMeshAgent* agent : _agents) agent->Detach();
}

void NavWorld::AttachAgents() {
    for (NavMeshAgent* agent : _agents) agent->Attach(agent->transform().position());
}

void NavWorld::Register(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    _agents.push_back(&agent);
    if (built()) agent.Attach(agent.transform().position());
}

void NavWorld::Unregister(NavMeshAgent& agent) {
    auto it = std::find(_agents.begin(), _agents.end(), &agent);
    if (it == _agents.end()) return;
    agent.Detach();
    _agents.erase(it);
}

bool NavWorld::FindNearest(const Vector3& p, float reach, const dtQueryFilter& filter,
                           dtPolyRef& ref, Vector3& onMesh) const {
    if (!_query) return false;
    const float extents[3] = {reach, _settings.agentHeight, reach};
    float nearest[3];
    dtPolyRef found = 0;
    if (dtStatusFailed(_query->findNearestPoly(&p.x, extents, &filter, &found, nearest)) || !found)
        return false;
    const Vector3 point(nearest[0], nearest[1], nearest[2]);
    if (HorizontalDistance(point, p) > reach) return false;  // the box's corners reach farther
    ref = found;
    onMesh = point;
    return true;
}

bool NavWorld::FindNearestAnywhere(const Vector3& p, const dtQueryFilter& filter, dtPolyRef& ref,
                                   Vector3& onMesh) const {
    if (!_query) return false;
    // Most targets are near the mesh; only the rest pay for a search over all of it.
    if (FindNearest(p, NavMesh::kSnapDistance, filter, ref, onMesh)) return true;
    const Vector3 centre = (_boundsMin + _boundsMax) * 0.5f;
    const Vector3 extents = glm::abs(p - centre) + (_boundsMax - _boundsMin) * 0.5f + 1.0f;
    float nearest[3];
    dtPolyRef found = 0;
    if (dtStatusFailed(_query->findNearestPoly(&p.x, &extents.x, &filter, &found, nearest)) ||
        !found)
        return false;
    ref = found;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavWorld::Sample(const Vector3& p, float maxDistance, Vector3& onMesh) const {
    if (!_query || !(maxDistance >= 0.0f)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    dtPolyRef found = 0;
    if (dtStatusFailed(_query->findNearestPoly(&p.x, extents, &_filter, &found, nearest)) || !found)
        return false;
    const Vector3 point(nearest[0], nearest[1], nearest[2]);
    if (glm::length(point - p) > maxDistance) return false;
    onMesh = point;
    return true;
}

bool NavWorld::FindRoute(const Vector3& from, const Vector3& to, const dtQueryFilter& filter,
                         Route& route) {
    route = Route{};
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!FindNearest(from, NavMesh::kOnMeshTolerance, filter, startRef, start)) return false;
    if (!FindNearestAnywhere(to, filter, endRef, end)) return false;

    int polyCount = 0;
    const dtStatus status = _query->findPath(startRef, endRef, &start.x, &end.x, &filter,
                                             _polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    dtPolyRef last = _polys[polyCount - 1];
    if (last != endRef) {
        // The target is cut off from the start. Detour's partial path ends where its search
        // guessed best, which inside a maze can be well off; the search has by then visited
        // everything the start connects to, so the stop is the nearest point of any of those.
        float nearest[3];
        if (dtStatusFailed(_query->closestPointOnPoly(last, &to.x, nearest, nullptr))) return false;
        end = {nearest[0], nearest[1], nearest[2]};
        float bestDistance = glm::length(end - to);
        dtPolyRef best = last;
        const dtNodePool* pool = _query->getNodePool();
        for (int i = 1; i <= pool->getNodeCount(); ++i) {
            const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned int>(i));
            if (!node->id || node->id == best) continue;
            if (dtStatusFailed(_query->closestPointOnPoly(node->id, &to.x, nearest, nullptr)))
                continue;
            const Vector3 point(nearest[0], nearest[1], nearest[2]);
            if (const float d = glm::length(point - to); d < bestDistance - 1e-4f) {
                bestDistance = d;
                best = node->id;
                end = point;
            }
        }
        if (best != last) {
            const dtStatus again = _query->findPath(startRef, best, &start.x, &end.x, &filter,
                                                    _polys.data(), &polyCount, kMaxPathPolys);
            if (dtStatusFailed(again) || polyCount == 0) return false;
            last = _polys[polyCount - 1];
        }
    }
    int cornerCount = 0;
    if (dtStatusFailed(_query->findStraightPath(&start.x, &end.x, _polys.data(), polyCount,
                                                _corners.data(), _cornerFlags.data(),
                                                _cornerRefs.data(), &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;

    route.endRef = last;
    route.end = Corner(cornerCount - 1);
    route.cornerCount = cornerCount;
    const bool reached = HorizontalDistance(route.end, to) <= kReachTolerance &&
                         std::abs(route.end.y - to.y) <= _settings.agentHeight;
    route.status = reached ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

dtCrowd* NavWorld::crowdOf(const NavMeshAgent& agent) const {
    return agent._apart ? _apartCrowd : _crowd;
}

bool NavWorld::SearchAround(const Vector3& from, const dtQueryFilter& filter, dtPolyRef& startRef,
                            Vector3& start, std::vector<dtPolyRef>& refs,
                            std::vector<dtPolyRef>& parents) {
    refs.clear();
    parents.clear();
    if (!FindNearest(from, NavMesh::kOnMeshTolerance, filter, startRef, start)) return false;
    // A circle round the whole mesh: the search is a Dijkstra over every polygon it connects
    // to, with the costs A* uses, so the tree's corridors are the ones a path query finds.
    const Vector3 span = _boundsMax - _boundsMin;
    const float radius = glm::length(span) + glm::length(start - (_boundsMin + _boundsMax) * 0.5f);
    refs.resize(kQueryNodes);
    parents.resize(kQueryNodes);
    int count = 0;
    const dtStatus status =
        _query->findPolysAroundCircle(startRef, &start.x, radius, &filter, refs.data(),
                                      parents.data(), nullptr, &count, kQueryNodes);
    if (dtStatusFailed(status)) count = 0;
    refs.resize(static_cast<size_t>(count));
    parents.resize(static_cast<size_t>(count));
    return count > 0;
}

int NavWorld::StraightPath(const Vector3& start, const Vector3& end, const dtPolyRef* polys,
                           int count) {
    int cornerCount = 0;
    if (!_query || count <= 0 ||
        dtStatusFailed(_query->findStraightPath(&start.x, &end.x, polys, count, _corners.data(),
                                                _cornerFlags.data(), _cornerRefs.data(),
                                                &cornerCount, kMaxCorners)))
        return 0;
    return cornerCount;
}

float NavWorld::CorridorLength(const NavMeshAgent& walker, const Vector3& destination) {
    dtCrowd* crowd = crowdOf(walker);
    dtCrowdAgent* agent = crowd ? crowd->getEditableAgent(walker._crowdIndex) : nullptr;
    if (!agent) return 0.0f;
    const int count =
        agent->corridor.findCorners(_corners.data(), _cornerFlags.data(), _cornerRefs.data(),
                                    kMaxCorners, _query, crowd->getFilter(0));
    Vector3 previous(agent->npos[0], agent->npos[1], agent->npos[2]);
    float length = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector3 corner = Corner(i);
        length += glm::length(corner - previous);
        previous = corner;
    }
    // The corridor ends at the destination; what the corner buffer could not hold is taken
    // as a straight line.
    return length + glm::length(destination - previous);
}

void NavWorld::Update(float dt) {
    if (!_crowd) return;
    for (NavMeshAgent* agent : _agents) agent->BeforeCrowdUpdate();
    // At time scale 0 nothing moves: the crowd's collision pass would still push agents.
    if (dt > 0.0f) {
        _crowd->update(dt, nullptr);
        _apartCrowd->update(dt, nullptr);
    }
    for (NavMeshAgent* agent : _agents) agent->AfterCrowdUpdate(dt);
}

}  // namespace hideout::detail
