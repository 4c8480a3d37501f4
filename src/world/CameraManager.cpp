/*
 * Switches the level's view by priority: each public LookAt method names a child of the rig, and
 * Front raises that child's virtual camera above the active ones and may aim it at the player.
 * Priorities are only ever raised here, so the latest request wins.
 */
#include "world/CameraManager.h"

#include <algorithm>

#include "platform/render/VirtualCamera.h"

namespace hideout {

namespace {
// Only the first direct child of that name counts: if it has no VirtualCamera the result is null.
VirtualCamera* Shot(const GameObject& rig, std::string_view name) {
    for (Transform* child : rig.transform().children()) {
        if (child->gameObject().name() == name) {
            return child->gameObject().GetComponent<VirtualCamera>();
        }
    }
    return nullptr;
}

// An inactive node hides its whole subtree from the search.
void VisitShots(const Transform& node, int& biggest) {
    if (!node.gameObject().activeSelf()) return;
    for (VirtualCamera* shot : node.gameObject().GetComponents<VirtualCamera>()) {
        biggest = std::max(biggest, shot->priority());
    }
    for (const Transform* child : node.children()) VisitShots(*child, biggest);
}
}  // namespace

void CameraManager::Awake() {
    Component::Awake();
    Instance = this;
}

int CameraManager::GetBiggestCameraPriority() const {
    int biggest = 0;
    VisitShots(transform(), biggest);
    return biggest;
}

void CameraManager::LookAtClosePlayer() {
    Front("ClosePlayer", true);
}
void CameraManager::LookAtFar() {
    Front("Far", false);
}
void CameraManager::LookAtPlayerSeek() {
    Front("PlayerSeek", true);
}
void CameraManager::LookAtPlayerSkin() {
    Front("PlayerSkin", false);
}
void CameraManager::LookAtPlayerClosest() {
    Front("PlayerClosest", true);
}

void CameraManager::Front(std::string_view shotName, bool tracksPlayer) {
    VirtualCamera* shot = Shot(gameObject(), shotName);
    if (!shot) return;
    // With active priorities 10 and 12 the shot gets 13; asking for it again gives 14, since its
    // own priority counts too.
    shot->SetPriority(GetBiggestCameraPriority() + 1);
    if (!tracksPlayer) return;
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        shot->lookAt = Ref<Transform>(player->transform());
        shot->follow = Ref<Transform>(player->transform());
    }
}

}  // namespace hideout
