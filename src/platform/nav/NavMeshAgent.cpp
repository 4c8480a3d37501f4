#include "platform/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
// Two agents nose to nose in a corridor one agent wide can neither pass nor give way: the crowd
// has no notion of backing out, and its avoidance brakes both to a crawl short of each other.
// An agent that wants to go on but crawls with another close ahead for this long slips past
// it instead, for at least kPassMinSeconds and until nobody is close ahead.
constexpr float kJamSeconds = 0.15f;
constexpr float kPassMinSeconds = 0.4f;
constexpr float kPassMaxSeconds = 3.0f;
// Slower than this share of its top speed, it is crawling.
constexpr float kCrawlShare = 0.2f;
// Another agent ahead with a gap of less than this many radii is in its way.
constexpr float kNearRadii = 3.0f;

// The crowd's avoidance treats the mesh's edges as walls to keep a radius from. The mesh is
// already cut that far from the real walls, so in a corridor one cell wide, or with the
// destination in a corner, both edges are "touching" and every velocity looks like a collision:
// the agent brakes to a halt short of its goal, often just outside any arrival distance. Its
// separation from neighbours (a push felt within its whole query range) likewise outweighs a
// desired speed that slows to nothing at the goal, so an agent with company settles off it. In
// the last stretch it walks straight in: the mesh still keeps it off the walls, and the crowd's
// collision pass off the others.
bool FinalApproach(const NavMeshAgent& agent, float distanceToGoal) {
    return distanceToGoal <= 2.0f * std::max(agent.radius, 0.1f);
}

// The crowd's avoidance takes a mesh edge within the agent's radius as a whole line it may not
// cross, not as the segment it is. At the mouth of a corridor one cell wide the wall faces on
// either side of the opening end within a radius of its middle, so every velocity into the
// corridor reads as a collision and the agent crawls at the mouth for seconds; in a room's
// corner, or along a wall, it brakes on edges it is not heading through. The mesh alone
// already keeps it off the walls, so by a wall it leaves the others to the crowd's collision
// pass (and slips past one it is held by) rather than to avoidance.
bool AgainstWall(const dtCrowdAgent& agent) {
    const float reach = agent.params.radius;
    for (int i = 0; i < agent.boundary.getSegmentCount(); ++i) {
        const float* s = agent.boundary.getSegment(i);
        float t = 0.0f;
        if (dtDistancePtSegSqr2D(agent.npos, s, s + 3, t) < reach * reach) return true;
    }
    return false;
}

dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool finalApproach, bool passing, bool still,
                            bool company, bool byWall) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.0f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(agent.speed, 0.0f);
    // How far it looks for neighbours and walls, and how far ahead it straightens its path:
    // multiples of its size that keep steering smooth at our speeds.
    const float size = std::max(agent.radius, 0.1f);
    // Passing another agent it is jammed against, it sees no neighbours (nor the mesh's edges,
    // which only feed avoidance: the corridor still keeps it on the mesh).
    p.collisionQueryRange = passing ? 0.0f : size * 12.0f;
    p.pathOptimizationRange = size * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Separation brakes an agent for a neighbour ahead; by a wall it has no room to step aside,
    // and slipping past one it is held by, it means to go through.
    if (!finalApproach && !byWall && !passing) p.updateFlags |= DT_CROWD_SEPARATION;
    // Avoidance samples velocities around the one the agent wants; one that wants none
    // (stopped, caged, arrived, without a destination) has nothing to choose between, and one
    // with nobody near has only the mesh's edges to avoid, which its corridor already keeps it
    // within. The sampling was the largest share of a crowd step.
    if (!finalApproach && !still && company && !byWall)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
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
    _apart = !avoidance;
    const dtCrowdAgentParams params = ParamsOf(*this, false, false, true, false, false);
    const int index = world->crowdOf(*this)->addAgent(&onMesh.x, &params);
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
    SyncTransform(ToVector(world->crowdOf(*this)->getAgent(index)->npos));
    if (_hasDestination) Plan();
    return true;
}

void NavMeshAgent::Detach() {
    if (_crowdIndex >= 0) {
        if (NavWorld* world = NavWorld::Find(); world && world->crowdOf(*this))
            world->crowdOf(*this)->removeAgent(_crowdIndex);
    }
    _crowdIndex = -1;
    _steering = false;
}

bool NavMeshAgent::Plan() {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return false;
    dtCrowd& crowd = *world->crowdOf(*this);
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
        world->crowdOf(*this)->resetMoveTarget(_crowdIndex);
    _steering = false;
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (_stopped == stopped) return;
    _stopped = stopped;
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return;
    dtCrowd& crowd = *world->crowdOf(*this);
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
    return world->crowdOf(*this)->getAgent(_crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    return Attach(position);
}

Vector3 NavMeshAgent::velocity() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0) return Vector3(0.0f);
    return ToVector(world->crowdOf(*this)->getAgent(_crowdIndex)->vel);
}

float NavMeshAgent::remainingDistance() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0 || !_hasDestination) return 0.0f;
    const dtCrowdAgent* agent = world->crowdOf(*this)->getAgent(_crowdIndex);
    if (_steering && agent->targetState == DT_CROWDAGENT_TARGET_VALID)
        return world->CorridorLength(*this, _destination);
    return glm::length(_destination - ToVector(agent->npos));
}

bool NavMeshAgent::hasPath() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0 || !_steering) return false;
    return world->crowdOf(*this)->getAgent(_crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    NavWorld* world = NavWorld::Find();
    if (!world || _crowdIndex < 0 || !_steering) return false;
    return Planning(world->crowdOf(*this)->getAgent(_crowdIndex)->targetState);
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
    const dtCrowdAgent* agent = world->crowdOf(*this)->getAgent(_crowdIndex);
    const bool approach =
        _steering && FinalApproach(*this, std::hypot(_destination.x - agent->npos[0],
                                                     _destination.z - agent->npos[2]));
    const dtCrowdAgentParams params =
        ParamsOf(*this, approach, _passing > 0.0f, !_steering || _stopped, agent->nneis > 0,
                 AgainstWall(*agent));
    world->crowdOf(*this)->updateAgentParameters(_crowdIndex, &params);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    NavWorld* world = NavWorld::Find();
    if (_crowdIndex < 0 || !world) return;
    const dtCrowdAgent* agent = world->crowdOf(*this)->getAgent(_crowdIndex);
    const Vector3 position = ToVector(agent->npos);
    _lastStep = _synced;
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

    UpdateJam(*world, dt);

    if (_steering && stoppingDistance > 0.0f &&
        glm::length(_destination - position) <= stoppingDistance &&
        remainingDistance() <= stoppingDistance) {
        world->crowdOf(*this)->resetMoveTarget(_crowdIndex);
        _steering = false;
    }
}

void NavMeshAgent::UpdateJam(NavWorld& world, float dt) {
    // Walking apart, nobody can hold it.
    if (dt <= 0.0f || _apart) return;
    dtCrowd& crowd = *world.crowdOf(*this);
    const dtCrowdAgent* me = crowd.getAgent(_crowdIndex);
    // Ahead is toward the next corner of its path.
    Vector2 ahead(0.0f);
    if (me->ncorners > 0) {
        ahead = Vector2(me->cornerVerts[0] - me->npos[0], me->cornerVerts[2] - me->npos[2]);
    }
    // The gap to the nearest agent ahead of it: below zero they overlap.
    float gap = std::numeric_limits<float>::infinity();
    for (const NavMeshAgent* other : world.agents()) {
        if (other == this || other->_crowdIndex < 0 || other->_apart) continue;
        const dtCrowdAgent* them = crowd.getAgent(other->_crowdIndex);
        const Vector2 to(them->npos[0] - me->npos[0], them->npos[2] - me->npos[2]);
        if (glm::dot(to, ahead) <= 0.0f) continue;
        gap = std::min(gap, glm::length(to) - me->params.radius - them->params.radius);
    }
    const float near = kNearRadii * std::max(radius, 0.1f);
    if (_passing > 0.0f) {
        _passing += dt;
        if ((_passing >= kPassMinSeconds && gap > near) || _passing >= kPassMaxSeconds)
            _passing = 0.0f;
        return;
    }
    const float toGoal = std::hypot(_destination.x - me->npos[0], _destination.z - me->npos[2]);
    const bool wantsOn = _steering && !FinalApproach(*this, toGoal);
    // What it made good, not the velocity it was given: pressed nose to nose against another,
    // the crowd hands it full speed and its collision pass takes all of it back.
    const float madeGood = std::hypot(me->npos[0] - _lastStep.x, me->npos[2] - _lastStep.z) / dt;
    const bool crawling = madeGood < kCrawlShare * speed;
    _jammed = wantsOn && crawling && gap < near ? _jammed + dt : 0.0f;
    if (_jammed >= kJamSeconds) {
        _jammed = 0.0f;
        _passing = dt;
    }
}

void NavMeshAgent::SyncTransform(const Vector3& position) {
    transform().SetPosition(position);
    _synced = transform().position();
}

}  // namespace hideout
