/*
 * Play arms two separate countdowns, one for the word and one for the flash, and Update runs them
 * down in unscaled time, hiding each object when its count runs out. Calling Play again restarts
 * both from full.
 */
#include "round/CaughtBeat.h"

#include <algorithm>

#include "economy/Settings.h"
#include "platform/tween/Tweens.h"

namespace hideout {

void CaughtBeat::Awake() {
    Component::Awake();
    Instance = this;
}

void CaughtBeat::Play() {
    if (word) {
        word->SetActive(true);
        _wordLeft = showFor;
        Transform& t = word->transform();
        // A spring left from an earlier Play would go on writing the scale, so it is stopped
        // before the scale is reset.
        Tweens::KillTarget(t);
        t.SetLocalScale(Vector3(1.0f));
        if (!settings::ReducedMotion()) {
            t.SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));
            Tweens::Scale(t, Vector3(1.0f), 0.25f).SetEase(Ease::OutBack).SetUnscaled();
        }
    }
    // A flash is the one thing reduced motion leaves out entirely.
    _flashLeft = settings::ReducedMotion() ? 0.0f : flashSeconds;
    if (flash) {
        flash->gameObject().SetActive(_flashLeft > 0.0f);
        flash->SetColor(Vector4(Vector3(flash->color()), flashAlpha));
    }
}

float CaughtBeat::FlashOpacity() const {
    if (!flash || !flash->gameObject().activeSelf() || flashSeconds <= 0.0f) return 0.0f;
    return flashAlpha * std::clamp(_flashLeft / flashSeconds, 0.0f, 1.0f);
}

void CaughtBeat::Update() {
    Component::Update();
    const float dt = Time::unscaledDeltaTime();
    if (_wordLeft > 0.0f) {
        _wordLeft -= dt;
        if (_wordLeft <= 0.0f && word) word->SetActive(false);
    }
    if (_flashLeft > 0.0f && flash) {
        _flashLeft -= dt;
        // Squaring the share left bends the fade: with 0.15 s of 0.3 s left, the share is 0.5 and
        // opacity 0.55 * 0.25, about 0.14.
        const float left = std::max(_flashLeft, 0.0f) / flashSeconds;
        // Out fast, then slower: a flash, not a fade.
        flash->SetColor(Vector4(Vector3(flash->color()), flashAlpha * left * left));
        if (_flashLeft <= 0.0f) flash->gameObject().SetActive(false);
    }
}

}  // namespace hideout
