#include "world/SlowMotion.h"

#include "economy/Settings.h"

namespace hideout {

namespace {

Tween TimeScaleTo(Object& owner, float end, float seconds) {
    return Tweens::To<float>(
        Ref<Object>(owner), [] { return Time::timeScale(); },
        [](const float& s) { Time::SetTimeScale(s); }, end, seconds);
}

}  // namespace

void SlowMotion::Play() {
    // Pause owns a time scale of 0, and a second dip would start from the first one's bottom.
    if (settings::ReducedMotion() || Time::timeScale() != 1.0f || IsPlaying()) return;
    _dip = Tweens::CreateSequence();
    _dip.Append(TimeScaleTo(gameObject(), scale, easeDown).SetEase(Ease::OutQuad))
        .AppendInterval(hold)
        .Append(TimeScaleTo(gameObject(), 1.0f, easeBack).SetEase(Ease::InOutSine))
        // The ease lands on 1 exactly, but the game's time must not hang on a rounding.
        .OnComplete([] { Time::SetTimeScale(1.0f); })
        .SetUnscaled();
}

void SlowMotion::Stop() {
    if (!IsPlaying()) return;
    _dip.Kill();
    Time::SetTimeScale(1.0f);
}

void SlowMotion::OnDisable() {
    Component::OnDisable();
    Stop();
}

}  // namespace hideout
