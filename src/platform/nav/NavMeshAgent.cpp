#include "platform/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavWorld.h"

namespace hideout {

using detail::NavWorld;

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "Detour built with 32-bit polygon refs");

namespace {

// Below this horizontal speed an agent is standing: it keeps the way it faces rather than
// spinning on the jitter of avoidance.
constexpr float kTurnMinSpeed = 0.05f;
// A transform that moved farther than this since the last step was moved by game code.
constexpr float kTeleportEpsilon = 1e-4f;

dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.0f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(agent.speed, 0.0f);
    // How far it looks for neighbours and walls, and how far ahead it straightens its path:
    // multiples of its size that keep steering smooth at our speeds.
    const float size = std::max(agent.radius, 0.1f);
    p.collisionQueryRange = size * 12.0f;
    p.pathOptimizationRange = size * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&agent);
    return p;
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

bool Planning(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    Leave();
}

void NavMeshAgent::OnEnable() {
    Component::OnEnable();
    _registered = true;
    Engine::Current().Subsystem<NavWorld>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    Leave();
    Component::OnDisable();
}

void NavMeshAgent::OnDestroy() {
    Leave();
    Component::OnDestroy();
}

void NavMeshAgent::Leave() {
    if (!_registered) return;
    _registered = false;
    if (NavWorld* world = NavWorld::Find()) world->Unregister(*this);
    _crowdIndex = -1;
}

bool NavMeshAgent::Attach(const Vector3& position) {
    NavWorld* world = NavWorld::Find();
    if (!_registered || !world || !world->built()) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!world->FindNearest(position, NavMesh::kSnapDistance, world->defaultFilter(), ref, onMesh))
        return false;
    Detach();
    const dtCrowdAgentParams params = ParamsOf(*this);
    const int index = world->crowd()->addAgent(&onMesh.x, &params);
    if (index < 0) {
        if (!_reportedFull) {
            Debug::LogWarning("NavMeshAgent on '" + gameObject().name() +
                              "' stays off the navmesh: the crowd is full (maxAgents)");
            _reportedFull = true;
        }
        return false;
    }
    _crowdIndex = index;
    _reportedFull = false;
    SyncTransform(ToVector(world->crowd()->getAgent(index)->npos));
    if (_hasDestination) Plan();
    return true;
}

void NavMeshAgent::Detach() {
    if (_crowdIndex >= 0) {
        if (NavWorld* world = NavWorld::Find(); world && world->crowd())
            world->crowd()->removeAgent(_crowdIndex);
    }
    _crowdIndex = -1;
    _steering = false;
}

bool NavMeshAgent::Plan() {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return false;
    dtCrowd& crowd = *world->crowd();
    NavWorld::Route route;
    if (!world->FindRoute(ToVector(crowd.getAgent(_crowdIndex)->npos), _requested,
                          world->defaultFilter(), route))
        return false;
    _destination = route.end;
    _destinationRef = route.endRef;
    _steering = !_stopped && crowd.requestMoveTarget(_crowdIndex, route.endRef, &_destination.x);
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (_crowdIndex < 0) return false;
    const Vector3 previous = _requested;
    const bool had = _hasDestination;
    _requested = target;
    _hasDestination = true;
    if (Plan()) return true;
    _requested = previous;
    _hasDestination = had;
    return false;
}

Vector3 NavMeshAgent::destination() const {
    return _hasDestination ? _destination : transform().position();
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    if (NavWorld* world = NavWorld::Find(); world && _crowdIndex >= 0)
        world->crowd()->resetMoveTarget(_crowdIndex);
    _steering = false;
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (_stopped == stopped) return;
    _stopped = stopped;
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return;
    dtCrowd& crowd = *world->crowd();
    if (stopped) {
        crowd.resetMoveTarget(_crowdIndex);
        // A halt, not a glide: a seeker told to stop must not drift into a hider's view.
        dtCrowdAgent* agent = crowd.getEditableAgent(_crowdIndex);
        for (int i = 0; i < 3; ++i) agent->vel[i] = agent->dvel[i] = agent->nvel[i] = 0.0f;
        agent->desiredSpeed = 0.0f;
        _steering = false;
    } else if (_hasDestination) {
        _steering = crowd.requestMoveTarget(_crowdIndex, _destinationRef, &_destination.x);
    }
}

bool NavMeshAgent::isOnNavMesh() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return false;
    return world->crowd()->getAgent(_crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    return Attach(position);
}

Vector3 NavMeshAgent::velocity() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return Vector3(0.0f);
    return ToVector(world->crowd()->getAgent(_crowdIndex)->vel);
}

float NavMeshAgent::remainingDistance() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0 || !_hasDestination) return 0.0f;
    const dtCrowdAgent* agent = world->crowd()->getAgent(_crowdIndex);
    if (_steering && agent->targetState == DT_CROWDAGENT_TARGET_VALID)
        return world->CorridorLength(_crowdIndex, _destination);
    return glm::length(_destination - ToVector(agent->npos));
}

bool NavMeshAgent::hasPath() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0 || !_steering) return false;
    return world->crowd()->getAgent(_crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0 || !_steering) return false;
    return Planning(world->crowd()->getAgent(_crowdIndex)->targetState);
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (_crowdIndex < 0) {
        // Off the mesh (placed or teleported too far from it): try again where it is now.
        Attach(transform().position());
        return;
    }
    const Vector3 now = transform().position();
    if (glm::length(now - _synced) > kTeleportEpsilon) {
        if (!Attach(now)) Detach();
        return;
    }
    NavWorld* world = NavWorld::Find();
    const dtCrowdAgentParams params = ParamsOf(*this);
    world->crowd()->updateAgentParameters(_crowdIndex, &params);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    NavWorld* world = NavWorld::Find();
    if (_crowdIndex < 0 || !world) return;
    const dtCrowdAgent* agent = world->crowd()->getAgent(_crowdIndex);
    const Vector3 position = ToVector(agent->npos);
    SyncTransform(position);

    const Vector3 v = ToVector(agent->vel);
    if (dt > 0.0f && std::hypot(v.x, v.z) > kTurnMinSpeed) {
        const Vector3 forward = transform().forward();
        const float facing = std::atan2(forward.x, forward.z) * Math::Rad2Deg;
        const float heading = std::atan2(v.x, v.z) * Math::Rad2Deg;
        float turn = Math::DeltaAngle(facing, heading);
        if (angularSpeed > 0.0f) {
            const float most = angularSpeed * dt;
            turn = Math::Clamp(turn, -most, most);
        }
        transform().SetRotation(Math::AngleAxis(facing + turn, Math::Up));
    }

    if (_steering && stoppingDistance > 0.0f &&
        glm::length(_destination - position) <= stoppingDistance &&
        remainingDistance() <= stoppingDistance) {
        world->crowd()->resetMoveTarget(_crowdIndex);
        _steering = false;
    }
}

void NavMeshAgent::SyncTransform(const Vector3& position) {
    transform().SetPosition(position);
    _synced = transform().position();
}

}  // namespace hideout
