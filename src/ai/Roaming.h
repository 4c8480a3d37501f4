#pragma once

#include <cmath>
#include <optional>

#include "ai/EnemyController.h"
#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Animator.h"
#include "round/RoundState.h"

namespace hideout::roaming {

inline void PlayRun(Animator* animator) {
    if (animator) animator->Play(IsWaterMap() ? "Swim" : "Run");
}

inline void PlayIdle(Animator* animator) {
    if (animator) animator->Play(IsWaterMap() ? "IdleWater" : "Idle");
}

/// The animator of the skin the character wears, from its EnemyController; a character
/// without one (or without skin models) is driven through the first animator in it.
inline Animator* SkinAnimator(const GameObject& character) {
    if (auto* looks = character.GetComponent<EnemyController>(); looks && looks->animator) {
        return looks->animator.Get();
    }
    if (auto* own = character.GetComponent<Animator>()) return own;
    return character.GetComponentInChildren<Animator>(true);
}

/// Half the ground's x and z scale: the level centres its ground on the origin and sizes it
/// through its scale. Zero without a ground.
inline Vector2 GroundHalfExtents() {
    GameObject* ground = GameObject::FindWithTag("Ground");
    if (!ground) return Vector2(0.0f);
    const Vector3 scale = ground->transform().localScale();
    return Vector2(0.5f * scale.x, 0.5f * scale.z);
}

/// A point of the roaming area at height `y`; x is drawn before z.
inline Vector3 RandomPoint(float maxX, float maxZ, float y) {
    const float x = Random::Range(-maxX, maxX);
    const float z = Random::Range(-maxZ, maxZ);
    return Vector3(x, y, z);
}

/// Whether the mesh has a path from `from` that ends at `to` itself.
inline bool HasCompletePath(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
    return path.status == NavMeshPathStatus::PathComplete;
}

/// How far short of a target a path may end and still count as reaching it: the player can
/// stand nearer a wall than the mesh goes.
inline constexpr float kReachSlack = 0.75f;

/// Whether a walker at `from` can walk to `to` on the mesh: a path that ends there, or within
/// kReachSlack of it. False for a target on another deck joined only by portals.
inline bool CanReach(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
    if (path.status == NavMeshPathStatus::PathComplete) return true;
    if (path.status != NavMeshPathStatus::PathPartial || path.corners.empty()) return false;
    const Vector3 end = path.corners.back();
    return std::hypot(end.x - to.x, end.z - to.z) <= kReachSlack;
}

/// The destination search the AI hider and seeker share, over their `vector3Pos`,
/// `_numberFind` and `_isAvaiable`: checks candidate `posDes`; two path queries at most, the
/// third candidate is taken as it is and the agent goes as near to it as the mesh allows.
template <class Walker>
void CheckAvaiablePathNew(Walker& walker, const Vector3& posDes) {
    ++walker._numberFind;
    const Vector3 from = walker.transform().position();
    if (walker._numberFind >= 3 || HasCompletePath(from, posDes)) {
        walker._isAvaiable = true;
        return;
    }
    walker.vector3Pos =
        RandomPoint(walker.maxDestinationPositionX, walker.maxDestinationPositionZ, from.y);
    CheckAvaiablePathNew(walker, walker.vector3Pos);
}

/// The search routine: settles within the frame it starts, then sends the agent there.
template <class Walker>
Routine FindPathAvaiable(Walker& walker) {
    walker._isAvaiable = false;
    walker._numberFind = 0;
    CheckAvaiablePathNew(walker, walker.vector3Pos);
    while (!walker._isAvaiable) co_await NextFrame();
    if (walker.agent) walker.agent->SetDestination(walker.vector3Pos);
}

/// How long an AI character may make no headway toward its destination before it gives up
/// on it, and the headway that counts: a shorter way left to walk by this much.
inline constexpr float kGiveUpSeconds = 2.0f;
inline constexpr float kHeadway = 0.1f;

/// The arrival checks both AI characters run for their life: every 0.1 s, arriving within
/// 0.2 of the agent's destination pauses one time in three for 1.5 s, then picks the next
/// destination (nothing, if the walker stopped moving meanwhile). A walker that may move but
/// has not got any nearer its destination for kGiveUpSeconds (held by a crowd, a closing
/// door, a spot it cannot quite reach) picks the next one the same way, without the pause.
template <class Walker>
Routine CheckIfReachesDestination(Walker& walker) {
    // The destination the headway is measured for; none after a new one was just picked.
    std::optional<Vector3> heading;
    float nearest = 0.0f;
    float since = 0.0f;
    for (;;) {
        co_await WaitForSeconds(0.1f);
        if (!walker.canMove || !walker.agent) {
            heading.reset();
            continue;
        }
        const Vector3 at = walker.transform().position();
        const Vector3 destination = walker.agent->destination();
        if (Math::Distance(at, destination) < 0.2f) {
            if (Random::Range(0, 3) == 0) {
                PlayIdle(walker.animator.Get());
                co_await WaitForSeconds(1.5f);
            }
            walker.MoveToRandomDestination();
            heading.reset();
            continue;
        }
        const float left = walker.agent->remainingDistance();
        // A new destination (chosen here, by a footprint, a portal or a rescue) starts afresh.
        if (heading != destination || left < nearest - kHeadway) {
            heading = destination;
            nearest = left;
            since = Time::time();
        } else if (Time::time() - since >= kGiveUpSeconds) {
            walker.MoveToRandomDestination();
            heading.reset();
        }
    }
}

/// Tags and layers the character and every active part of it.
inline void MarkHierarchy(GameObject& object, const char* tag, int layer) {
    if (!object.activeSelf()) return;
    object.SetTag(tag);
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) {
        MarkHierarchy(child->gameObject(), tag, layer);
    }
}

}  // namespace hideout::roaming
