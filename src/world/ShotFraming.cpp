#include "world/ShotFraming.h"

#include <algorithm>

#include "platform/input/Screen.h"

namespace hideout {

void ShotFraming::Update() {
    Component::Update();
    const float top = HudBottom();
    for (const Ref<VirtualCamera>& shot : hudShots) {
        if (shot) shot->targetScreenTop = top;
    }
    FindSeeker();
}

float ShotFraming::HudBottom() const {
    // Never so low that the player is pushed out of the middle of the screen.
    float bottom = 1.0f;
    if (Screen::height() <= 0) return bottom;
    for (const Ref<RectTransform>& piece : hudTop) {
        if (!piece || !piece->gameObject().activeInHierarchy()) continue;
        // A piece shows what its children draw, and they may reach below it (the clock's
        // seconds hang under its bar).
        bool shows = false;
        float edge = piece->ScreenRect().yMin();
        for (const Transform* child : piece->transform().children()) {
            if (!child->gameObject().activeSelf()) continue;
            shows = true;
            if (const auto* rect = child->gameObject().GetComponent<RectTransform>()) {
                edge = std::min(edge, rect->ScreenRect().yMin());
            }
        }
        if (!shows) continue;
        bottom = std::min(bottom, edge / static_cast<float>(Screen::height()) - hudRoom);
    }
    return std::clamp(bottom, 0.5f, 1.0f);
}

void ShotFraming::FindSeeker() {
    bool missing = false;
    for (const Ref<VirtualCamera>& shot : companionShots) {
        missing = missing || (shot && !shot->companion);
    }
    // A round in Seek never has a seeker to find: the search runs a few times a second, not
    // every frame.
    if (!missing || Time::time() < _nextLook) return;
    _nextLook = Time::time() + lookEvery;
    GameObject* part = GameObject::FindWithTag("Seeker");
    if (!part) return;
    // Every part of the seeker carries its tag; the shots frame the whole character.
    Transform* seeker = &part->transform();
    while (seeker->parent() && seeker->parent()->gameObject().CompareTag("Seeker")) {
        seeker = seeker->parent();
    }
    for (const Ref<VirtualCamera>& shot : companionShots) {
        if (shot && !shot->companion) shot->companion = Ref<Transform>(*seeker);
    }
}

}  // namespace hideout
