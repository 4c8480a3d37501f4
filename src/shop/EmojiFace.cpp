/*
 * Keeps a picture over a figure's head in screen space. Show picks the sprite, looks for the head
 * and places the picture at once; LateUpdate then places it again each frame. While the head or
 * camera is missing, the picture is not moved.
 */
#include "shop/EmojiFace.h"

#include "economy/GlobalConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerController.h"

namespace hideout {

void EmojiFace::Awake() {
    Component::Awake();
    Instance = this;
}

void EmojiFace::Show(int id) {
    if (!face) return;
    GlobalConfig* catalogue = GlobalConfig::Instance();
    const IItem* emoji = catalogue ? catalogue->Item(E_ITEM_CATEGORY::EMOJI, id) : nullptr;
    face->gameObject().SetActive(emoji != nullptr);
    if (!emoji) return;
    face->SetSprite(emoji->preview);
    // Searched only while head is empty, so one that is already set is kept.
    if (!head) {
        if (PlayerController* player = PlayerController::Instance.Get()) {
            if (auto* body = player->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
                head = body->headBone.Get();
            }
        }
    }
    LateUpdate();
}

void EmojiFace::LateUpdate() {
    RectTransform* rect = face ? face->rectTransform() : nullptr;
    const Camera* camera = Camera::main();
    if (!rect || !head || !camera || !face->gameObject().activeSelf()) return;
    const Vector3 screen = camera->WorldToScreenPoint(head->position());
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Behind the camera the head is nowhere on the screen.
    if (screen.z <= 0.0f || scale <= 0.0f) return;
    // Screen pixels become canvas units: with a scale factor of 2, a head at (600, 400) puts the
    // picture at (300, 200).
    rect->SetAnchoredPosition(Vector2(screen.x, screen.y) / scale);
}

}  // namespace hideout
