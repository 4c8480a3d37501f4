#include "ai/EnemyHider.h"

#include <string>

#include "ai/EnemyController.h"
#include "ai/Roaming.h"
#include "economy/StoredValues.h"
#include "framework/util/SceneObjects.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/PlayerController.h"
#include "round/HiderCounter.h"
#include "round/RoundState.h"
#include "world/AudioManager.h"

namespace hideout {

void EnemyHider::Start() {
    Component::Start();
    if (Transform* dust = transform().Find("DustDirtyPoof")) {
        dustPoofParticle = dust->gameObject().GetComponent<ParticleSystem>();
    }
    // Every part answers the sight rays as a hider.
    roaming::MarkHierarchy(gameObject(), "Hider", 9);
    agent = GetComponent<NavMeshAgent>();
    animator = roaming::SkinAnimator(gameObject());
    EnemyController* looks = GetComponent<EnemyController>();
    if (looks && PlayerSeeks()) looks->OffEffectWater();
    const Vector2 half = roaming::GroundHalfExtents();
    maxDestinationPositionX = half.x;
    maxDestinationPositionZ = half.y;
    MoveToRandomDestination();
    StartCoroutine(CheckIfReachesDestination());
    StartCoroutine(SpawnDustPoofParticle());
    if (looks && PlayerSeeks()) looks->OffTextName();
}

void EnemyHider::MoveToRandomDestination() {
    if (!canMove) return;
    roaming::PlayRun(animator.Get());
    vector3Pos = roaming::RandomPoint(maxDestinationPositionX, maxDestinationPositionZ,
                                      transform().position().y);
    // Earlier searches need no cancelling: each settles in the frame it starts.
    StartCoroutine(IEFindPathAvaiable());
}

Routine EnemyHider::IEFindPathAvaiable() {
    return roaming::FindPathAvaiable(*this);
}

void EnemyHider::CheckAvaiablePathNew(const Vector3& posDes) {
    roaming::CheckAvaiablePathNew(*this, posDes);
}

Routine EnemyHider::CheckIfReachesDestination() {
    // A catch or a final pose during the pause holds: the next move does nothing then.
    return roaming::CheckIfReachesDestination(*this);
}

Routine EnemyHider::SpawnDustPoofParticle() {
    while (canMove) {
        // Past the first ten levels the clouds come further apart, so hiders are harder to
        // track down; the wait follows the level being played.
        const int level = stored::CurrentLevel();
        int wait = 1;
        if (level > 20) {
            wait = Random::Range(2, 5);
        } else if (level > 10) {
            wait = Random::Range(2, 4);
        }
        co_await WaitForSeconds(static_cast<float>(wait));
        if (canMove && dustPoofParticle) dustPoofParticle->Play();
    }
}

void EnemyHider::Caught() {
    if (gameIsOver || RoundLost()) return;
    if (HiderCounter::Instance) HiderCounter::Instance->UpdateHidersCounterAfterCatched();
    gameIsOver = true;
    if (agent && agent->isOnNavMesh()) agent->SetStopped(true);
    // Caged, it is out of the crowd: a seeker that caught it in a corridor walks on past it.
    if (agent) agent->SetEnabled(false);
    // Nor does its body stand in the player's way: caught in the mouth of a dead end it would
    // shut the player in for the rest of the round. A trigger still stops the sight's rays and
    // is still found by the rescue's touch.
    SetBodySolid(false);
    canMove = false;
    if (animator) animator->Play("Lost" + std::to_string(Random::Range(0, 2)));
    // A hider that was hidden in Seek shows itself in its cage.
    SetSkinsEnabled(true);
    EnemyController* looks = GetComponent<EnemyController>();
    // Caught, it is no secret any more who it is.
    if (looks) looks->OnTextName();
    if (PlayerController::Instance) PlayerController::Instance->CaughtHider();
    ActivateChild("CaughtParticle");
    if (looks) {
        SetActive(looks->cage, true);
        SetActive(looks->effectHelp, true);
    }
    if (AudioManager::Instance) AudioManager::Instance->CaughtSound();
}

void EnemyHider::Recuse() {
    if (!gameIsOver || RoundLost()) return;
    gameIsOver = false;
    // Back in the crowd where its cage stood.
    if (agent) agent->SetEnabled(true);
    SetBodySolid(true);
    if (agent && agent->isOnNavMesh()) agent->SetStopped(false);
    canMove = true;
    // It runs on to the destination it had when caught; the arrival checks take it from there.
    roaming::PlayRun(animator.Get());
    SetSkinsEnabled(true);
    ActivateChild("CaughtParticle");
    if (EnemyController* looks = GetComponent<EnemyController>()) {
        SetActive(looks->cage, false);
        SetActive(looks->effectHelp, false);
    }
}

void EnemyHider::Won() {
    if (gameIsOver) return;
    gameIsOver = true;
    if (agent) agent->SetStopped(true);
    canMove = false;
    if (animator) animator->Play("Won" + std::to_string(Random::Range(0, 4)));
    SetSkinsEnabled(true);
}

void EnemyHider::Hide() {
    // Only the looks go: it still moves, answers the sight rays and sends up dust.
    SetSkinsEnabled(false);
}

void EnemyHider::SetSkinsEnabled(bool enabled) {
    for (SkinnedMeshRenderer* mesh :
         gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        mesh->SetEnabled(enabled);
    }
}

void EnemyHider::SetBodySolid(bool solid) {
    if (Collider* body = GetComponent<CapsuleCollider>()) body->SetTrigger(!solid);
}

void EnemyHider::ActivateChild(const char* name) {
    if (Transform* child = transform().Find(name)) child->gameObject().SetActive(true);
}

}  // namespace hideout
