#pragma once

#include "platform/core/Core.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"

namespace hideout {

/// Makes a level character an AI hider: it roams the arena, is caught by a seeker's sight,
/// stands caged until the hiding player frees it, and in Seek is invisible but for its dust.
class EnemyHider : public Component {
public:
    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;
    /// Half extents of the roaming area, from the ground's scale.
    float maxDestinationPositionX = 0.0f;
    float maxDestinationPositionZ = 0.0f;
    bool canMove = true;
    /// Out of play: caught, or in its victory pose.
    bool gameIsOver = false;
    Ref<ParticleSystem> dustPoofParticle;
    /// The destination candidate, then the destination chosen.
    Vector3 vector3Pos{0.0f};
    bool _isAvaiable = false;
    int _numberFind = 0;

    void Start() override;

    void MoveToRandomDestination();
    void Caught();
    void Recuse();
    void Won();
    /// Hides every skinned mesh of the character; it still moves and can be caught.
    void Hide();

private:
    /// Settles on a destination and sends the agent there.
    Routine IEFindPathAvaiable();
    /// Accepts `posDes` or draws the next candidate; the third check of a search accepts
    /// without asking the mesh.
    void CheckAvaiablePathNew(const Vector3& posDes);
    /// Polls for arrival for the life of the component.
    Routine CheckIfReachesDestination();
    Routine SpawnDustPoofParticle();
    void SetSkinsEnabled(bool enabled);
    /// Whether the body's capsule stops movers; as a trigger it still answers rays and touch.
    void SetBodySolid(bool solid);
    void ActivateChild(const char* name);
};

}  // namespace hideout
