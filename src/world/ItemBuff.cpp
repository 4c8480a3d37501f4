#include "world/ItemBuff.h"

#include "round/GameManager.h"

namespace hideout {

namespace {
constexpr float kBoostSeconds = 5.0f;
}  // namespace

void ItemBuff::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    // Taken already: the pick-up is switched off, and a second touch in the step gives nothing.
    if (!other.CompareTag("Player") || !gameObject().activeInHierarchy()) return;
    if (GameManager* round = GameManager::Instance.Get()) {
        // A boost already running is topped up to 5 s, not lengthened.
        if (skillBuff == SKILLBUFF::IGNOREDWALL) {
            round->UpdateIgnoredWall(kBoostSeconds);
        } else {
            round->UpdateSpeedMoment(kBoostSeconds);
        }
    }
    Transform* parent = transform().parent();
    (parent ? parent->gameObject() : gameObject()).SetActive(false);
}

}  // namespace hideout
