#include "ai/PetFollowPlayerState.h"

#include <cmath>

#include "ai/PetController.h"
#include "player/PlayerController.h"

namespace hideout {

namespace {
// Faster than this over the ground, the pet is still catching up and keeps running.
constexpr float kMovingSpeed = 0.4f;
// A destination that moved less than this is left as it is.
constexpr float kRetarget = 0.05f;
}  // namespace

void PetFollowPlayerState::OnEnable() {
    PetState::OnEnable();
    if (petController && petController->petModeling) petController->petModeling->PlayAnimRun();
    _pose = Pose::Run;
}

void PetFollowPlayerState::Update() {
    PetController* pet = petController.Get();
    PlayerController* player = PlayerController::Instance.Get();
    if (!pet || !player) return;
    NavMeshAgent* agent = pet->meshAgent.Get();
    const Vector3 at = player->transform().position();
    if (player->canRun) {
        // A destination already asked for is not planned again: a path query a frame for a
        // player standing still is wasted.
        const Vector3 goal = at + pet->offsetFollow;
        if (agent && (!_asked || glm::length(goal - *_asked) > kRetarget) &&
            agent->SetDestination(goal))
            _asked = goal;
        Vector3 toward = at - pet->transform().position();
        toward.y = 0.0f;
        if (glm::length(toward) > 0.01f) pet->transform().SetRotation(Math::LookRotation(toward));
    }
    bool moving = false;
    if (agent) {
        const Vector3 v = agent->velocity();
        moving = std::hypot(v.x, v.z) > kMovingSpeed;
    }
    MirrorPose(player->animator ? player->animator->currentState() : std::string(), moving);
}

void PetFollowPlayerState::MirrorPose(const std::string& playerState, bool moving) {
    PetModeling* model = petController->petModeling.Get();
    if (!model) return;
    Pose pose = Pose::Idle;
    if (playerState.starts_with("Won")) {
        pose = Pose::Victory;
    } else if (playerState.starts_with("Lost")) {
        pose = Pose::Loser;
    } else if (moving || playerState == "Run" || playerState == "Swim") {
        pose = Pose::Run;
    }
    if (pose == _pose) return;
    _pose = pose;
    switch (pose) {
        case Pose::Run:
            model->PlayAnimRun();
            break;
        case Pose::Victory:
            model->PlayAnimIdle();
            model->PlayAnimVictory();
            break;
        case Pose::Loser:
            model->PlayAnimIdle();
            model->PlayAnimLoser();
            break;
        default:
            model->PlayAnimIdle();
            break;
    }
}

}  // namespace hideout
