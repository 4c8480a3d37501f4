#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hideout {

namespace detail {
class NavWorld;
}

/// Walks its object over the navmesh: a member of the engine's crowd, which steers it along
/// its path and around the other agents once per frame, right after Update, in game time (so
/// it stands still at time scale 0).
///
/// After each crowd step the transform follows the agent: x and z from the crowd, y the mesh
/// height there (the agent's feet stand on the floor), and a yaw turn toward the velocity
/// while it moves. Game code that moves the transform itself (a portal) teleports the agent
/// there on the next step, as Warp does.
///
/// In its last two radii it walks straight onto its destination, without avoidance, so it
/// arrives even in a corridor one agent wide or a corner. It steers round others only with
/// somebody near and no wall within its radius: the crowd's avoidance takes a nearby mesh edge
/// for an endless wall, which held agents to a crawl at every corridor mouth. An agent held
/// nose to nose by another for a moment (a corridor too narrow to pass in) slips past it, out
/// of the crowd's avoidance until they are apart.
///
/// The agent joins the crowd when it is enabled on an active object and a navmesh exists, or
/// when one is built later; it leaves when disabled or destroyed. The tuning fields are read
/// every frame.
class NavMeshAgent final : public Component {
public:
    /// Top speed. Units per second, >= 0.
    float speed = 3.5f;
    /// How fast it gets to speed and brakes. Units per second squared, >= 0.
    float acceleration = 8.0f;
    /// How fast it turns to face where it goes; <= 0 turns at once. Degrees per second.
    float angularSpeed = 720.0f;
    /// Its radius for avoiding other agents. Units, 0..NavMeshBuildSettings::maxAgentRadius.
    /// @warning It does not change how close to walls it walks: that is the navmesh's
    /// agentRadius.
    float radius = 0.4f;
    /// Its height. Units, > 0.
    float height = 2.0f;
    /// Stops steering once its remaining distance is at most this; 0 keeps steering onto the
    /// destination (and back to it when pushed away). Units, >= 0.
    float stoppingDistance = 0.0f;
    /// Whether it avoids the other agents and they avoid it. Off, it walks a crowd of its own:
    /// it passes through the others and they through it, so a cosmetic companion never
    /// holds anyone up. Read when it joins the crowd. Default on.
    bool avoidance = true;

    /// Leaves the crowd if it is still in it.
    ~NavMeshAgent() override;

    /// Heads for the reachable point of the mesh nearest `target` (the target itself when it
    /// is on the mesh and connected). False, changing nothing, when the agent is not on a
    /// navmesh.
    bool SetDestination(const Vector3& target);
    /// The point it really heads for: on the mesh, possibly short of what was asked. Its own
    /// position while it has no destination.
    Vector3 destination() const;
    /// Forgets the destination; it brakes to a halt.
    void ResetPath();

    /// Whether it has been told to stop.
    bool isStopped() const { return _stopped; }
    /// Stopping halts it at once where it stands, keeping its destination; un-stopping heads
    /// for that destination again.
    void SetStopped(bool stopped);

    /// Whether it is in the crowd, standing on the navmesh.
    bool isOnNavMesh() const;
    /// Teleports it (and its transform) to `position`, or to the nearest mesh point within
    /// NavMesh::kSnapDistance of it; keeps its destination, re-planned from there. False when
    /// no mesh point is that close, there is no navmesh or the agent is disabled: it then
    /// stays where it was.
    bool Warp(const Vector3& position);

    /// Its velocity in the last crowd step. Units per second.
    Vector3 velocity() const;
    /// Distance still to walk along its path (straight-line while the path is being planned
    /// or it is stopped); 0 without a destination.
    float remainingDistance() const;
    /// It has a destination and a planned path to it.
    bool hasPath() const;
    /// The crowd is still planning its path.
    bool pathPending() const;

    /// Joins the crowd (now if there is a navmesh, else once one is built).
    void OnEnable() override;
    /// Leaves the crowd; the destination is kept for when it is enabled again.
    void OnDisable() override;
    /// Leaves the crowd.
    void OnDestroy() override;

private:
    friend class detail::NavWorld;

    // Crowd membership; Attach places it at the nearest mesh point and re-plans.
    bool Attach(const Vector3& position);
    void Detach();
    void Leave();
    bool Plan();
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    void SyncTransform(const Vector3& position);
    // Notices a jam with another agent and lets it slip past.
    void UpdateJam(detail::NavWorld& world, float dt);

    int _crowdIndex = -1;
    bool _registered = false;  // in the world's agent list (enabled on an active object)
    bool _reportedFull = false;
    bool _apart = false;  // in the world's crowd for agents that avoid nobody
    bool _stopped = false;
    bool _hasDestination = false;
    bool _steering = false;  // it has a move request in the crowd
    Vector3 _requested{0.0f};
    Vector3 _destination{0.0f};
    uint32_t _destinationRef = 0;
    Vector3 _synced{0.0f};    // transform position after the last step, to notice teleports
    Vector3 _lastStep{0.0f};  // where the step before the last one left it
    float _jammed = 0.0f;     // seconds it has wanted on but been held by another agent
    float _passing = 0.0f;    // seconds it has been slipping past, 0 when it is not
};

}  // namespace hideout
