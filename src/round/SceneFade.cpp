/*
 * Moves a cover's opacity towards a target at a fixed speed in real time. Start sets it opaque and
 * heads for 0; FadeOutThen heads for 1 and stores a callback, which Update runs once the cover is
 * opaque.
 */
#include "round/SceneFade.h"

#include <algorithm>
#include <utility>

#include "economy/Settings.h"

namespace hideout {

void SceneFade::Awake() {
    Component::Awake();
    Instance = this;
}

void SceneFade::Start() {
    Component::Start();
    const float seconds = settings::ReducedMotion() ? reducedSeconds : inSeconds;
    SetOpacity(seconds > 0.0f ? 1.0f : 0.0f);
    _target = 0.0f;
    _speed = seconds > 0.0f ? 1.0f / seconds : 0.0f;
}

void SceneFade::FadeOutThen(std::function<void()> then) {
    const float seconds = settings::ReducedMotion() ? reducedSeconds : outSeconds;
    if (!cover || seconds <= 0.0f) {
        if (then) then();
        return;
    }
    _then = std::move(then);
    _target = 1.0f;
    // With 0.2 seconds the speed is 5 per second, so a 0.02 s frame adds 0.1.
    _speed = 1.0f / seconds;
}

float SceneFade::Opacity() const {
    return cover && cover->gameObject().activeSelf() ? cover->color().a : 0.0f;
}

void SceneFade::SetOpacity(float opacity) {
    if (!cover) return;
    cover->SetColor(Vector4(Vector3(cover->color()), opacity));
    // A fully clear cover is deactivated, and Opacity reads an inactive cover as 0.
    cover->gameObject().SetActive(opacity > 0.0f);
}

void SceneFade::Update() {
    Component::Update();
    const float now = Opacity();
    if (now != _target && _speed > 0.0f) {
        const float step = _speed * Time::unscaledDeltaTime();
        SetOpacity(now < _target ? std::min(now + step, _target) : std::max(now - step, _target));
    }
    // The callback is emptied before it runs, so it fires once.
    if (_then && Opacity() >= 1.0f) std::exchange(_then, {})();
}

}  // namespace hideout
