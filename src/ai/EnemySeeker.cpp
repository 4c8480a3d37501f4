#include "ai/EnemySeeker.h"

#include "ai/EnemyController.h"
#include "ai/Roaming.h"
#include "economy/StoredValues.h"
#include "platform/render/TextMesh.h"
#include "player/PlayerController.h"
#include "round/Counter.h"

namespace hideout {

void EnemySeeker::Awake() {
    Component::Awake();
    Instance = this;
}

void EnemySeeker::Start() {
    Component::Start();
    // It idles until the countdown lets the seeker move.
    StartCoroutine(CheckIfReachesDestination());
    roaming::MarkHierarchy(gameObject(), "Seeker", 10);
    agent = GetComponent<NavMeshAgent>();
    animator = roaming::SkinAnimator(gameObject());
    // Drawn half again as large as the others, so the player knows whom to run from.
    if (animator) {
        Transform& model = animator->transform();
        model.SetLocalScale(model.localScale() * 1.5f);
    }
    EnemyController* looks = GetComponent<EnemyController>();
    if (looks) looks->ShowEffectSeeker();
    const Vector2 half = roaming::GroundHalfExtents();
    maxDestinationPositionX = half.x;
    maxDestinationPositionZ = half.y;
    if (animator) animator->Play("Seek");
    if (Counter::Instance) {
        // The first label in the character is the counter's; the name tag comes after it.
        Counter::Instance->StartCountingBack(true, GetComponentInChildren<TextMesh>(true));
    }
    if (looks && looks->auraSeek) looks->auraSeek->SetActive(true);
}

void EnemySeeker::StartSearching() {
    canMove = true;
    if (Transform* sight = transform().GetChild(1)) sight->gameObject().SetActive(true);
    MoveToRandomDestination();
}

void EnemySeeker::MoveToRandomDestination() {
    if (!canMove) return;
    roaming::PlayRun(animator.Get());
    // Later levels send it after the player more often: three chances in five above level
    // 10, two up to it.
    const int r = Random::Range(0, 5);
    const bool huntPlayer = stored::CurrentLevel() > 10 ? r <= 2 : r <= 1;
    // A player it cannot walk to (on another deck of a water map) would only take it to the
    // nearest shore to pace there: it roams instead, and may come by a portal.
    if (huntPlayer && PlayerController::Instance) {
        const Vector3 player = PlayerController::Instance->transform().position();
        if (roaming::CanReach(transform().position(), player)) {
            if (agent) agent->SetDestination(player);
            return;
        }
    }
    vector3Pos = roaming::RandomPoint(maxDestinationPositionX, maxDestinationPositionZ,
                                      transform().position().y);
    StartCoroutine(IEFindPathAvaiable());
}

Routine EnemySeeker::IEFindPathAvaiable() {
    return roaming::FindPathAvaiable(*this);
}

void EnemySeeker::CheckAvaiablePathNew(const Vector3& posDes) {
    roaming::CheckAvaiablePathNew(*this, posDes);
}

void EnemySeeker::MoveToDestination(const Vector3& position) {
    // A trail lays a footprint every half second; only one every 5 s turns the seeker, and
    // nothing is queued while it is locked.
    if (!canFollowFootPrint || !canMove) return;
    // A print on a deck it cannot walk to leaves it roaming, and free to take the next one.
    if (!roaming::CanReach(transform().position(), position)) return;
    canFollowFootPrint = false;
    roaming::PlayRun(animator.Get());
    if (agent) agent->SetDestination(position);
    Invoke("CanFollowFootPrintAgain", 5.0f, [this] { CanFollowFootPrintAgain(); });
}

void EnemySeeker::CanFollowFootPrintAgain() {
    canFollowFootPrint = true;
}

Routine EnemySeeker::CheckIfReachesDestination() {
    // A catch or a final pose during the pause holds: the next move does nothing then.
    return roaming::CheckIfReachesDestination(*this);
}

void EnemySeeker::Won() {
    Finish("Won" + std::to_string(Random::Range(0, 4)));
}

void EnemySeeker::Lost() {
    Finish("Lost" + std::to_string(Random::Range(0, 2)));
}

void EnemySeeker::Finish(const std::string& pose) {
    canMove = false;
    if (agent) agent->SetStopped(true);
    if (animator) animator->Play(pose);
}

}  // namespace hideout
