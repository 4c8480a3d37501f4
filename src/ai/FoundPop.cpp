/*
 * Enabling the component in a round where the player seeks starts one coroutine, which resets the
 * visuals, starts the tweens, waits, fades the word and resets again. In other rounds enabling it
 * only hides the word and ring. Hide is the shared reset: it kills running tweens before switching
 * the renderers off, so a pop cut short leaves no tween writing to them.
 */
#include "ai/FoundPop.h"

#include <algorithm>

#include "economy/Settings.h"
#include "platform/tween/Tweens.h"
#include "round/RoundState.h"

namespace hideout {

namespace {

const Vector4 kFlash{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr float kPopSeconds = 0.3f;
constexpr float kSweepSeconds = 0.55f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kRise = 0.5f;
constexpr float kRingStart = 0.4f;
constexpr float kRingAlpha = 0.85f;

// The lambdas hold the label by reference; naming its game object as target lets Hide kill the
// tween.
Tween Size(TextMesh& label, float end, float seconds) {
    return Tweens::To<float>(
        Ref<Object>(label.gameObject()), [&label] { return label.characterSize; },
        [&label](const float& s) { label.characterSize = s; }, end, seconds);
}

Tween Colour(TextMesh& label, const Vector4& end, float seconds) {
    return Tweens::To<Vector4>(
        Ref<Object>(label.gameObject()), [&label] { return label.color; },
        [&label](const Vector4& c) { label.color = c; }, end, seconds);
}

}  // namespace

void FoundPop::OnEnable() {
    Component::OnEnable();
    if (PlayerSeeks()) {
        Play();
    } else {
        Hide();
    }
}

void FoundPop::OnDisable() {
    Component::OnDisable();
    Hide();
}

// An earlier run is stopped first, or its closing Hide would cut the new pop short.
void FoundPop::Play() {
    StopAllCoroutines();
    StartCoroutine(IEPlay());
}

void FoundPop::Hide() {
    if (word) {
        Tweens::KillTarget(word->gameObject());
        Tweens::KillTarget(word->transform());
        // Until the first pop records it, _rest is zero and would move the word to its parent's
        // origin.
        if (_placed) word->transform().SetLocalPosition(_rest);
        word->SetEnabled(false);
    }
    if (ring) {
        Tweens::KillTarget(ring->gameObject());
        Tweens::KillTarget(ring->transform());
        ring->SetEnabled(false);
    }
}

Routine FoundPop::IEPlay() {
    Hide();
    if (!word) co_return;
    TextMesh& label = *word;
    Transform& at = label.transform();
    if (!_placed) {
        _rest = at.localPosition();
        _placed = true;
    }
    label.text = kWord;
    // The catch must be seen: where the names leave no room, the word is moved or shrunk,
    // never left out.
    label.keep = true;
    label.SetEnabled(true);
    // No tween starts here, and the ring stays off as Hide left it.
    if (settings::ReducedMotion()) {
        label.characterSize = wordSize;
        label.color = kGold;
        co_await WaitForSeconds(showFor);
        Hide();
        co_return;
    }
    // Out of nothing to a little past its size and back, flashing white into gold.
    label.characterSize = 0.0f;
    label.color = kFlash;
    Size(label, wordSize, kPopSeconds).SetEase(Ease::OutBack);
    Colour(label, kGold, kPopSeconds);
    if (ring) {
        Transform& sweep = ring->transform();
        // The ring's own y scale is kept, so only its width and depth grow.
        const float flat = sweep.localScale().y;
        sweep.SetLocalScale(Vector3(kRingStart, flat, kRingStart));
        Tweens::Scale(sweep, Vector3(ringReach, flat, ringReach), kSweepSeconds)
            .SetEase(Ease::OutCubic);
        Material& glow = *ring->material();
        glow.color.a = kRingAlpha;
        Tweens::To<float>(
            Ref<Object>(ring->gameObject()), [&glow] { return glow.color.a; },
            [&glow](const float& a) { glow.color.a = a; }, 0.0f, kSweepSeconds)
            .SetEase(Ease::InQuad);
        ring->SetEnabled(true);
    }
    // With the default 1.3 s this waits 1.0 s, then fades for 0.3 s. A showFor under 0.3 skips the
    // wait, but the fade still runs in full.
    co_await WaitForSeconds(std::max(0.0f, showFor - kFadeSeconds));
    // Floats up as it fades, out of the way of the name under it.
    Colour(label, Vector4(kGold.r, kGold.g, kGold.b, 0.0f), kFadeSeconds).SetEase(Ease::InQuad);
    Tweens::MoveLocal(at, _rest + Vector3(0.0f, kRise, 0.0f), kFadeSeconds);
    co_await WaitForSeconds(kFadeSeconds);
    Hide();
}

}  // namespace hideout
