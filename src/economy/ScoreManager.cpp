#include "economy/ScoreManager.h"

#include <algorithm>
#include <string>

#include "economy/StoredValues.h"
#include "round/RoundState.h"
#include "world/AudioManager.h"

namespace hideout {

namespace {
constexpr float kCountSeconds = 0.5f;
}  // namespace

void ScoreManager::Awake() {
    Component::Awake();
    Instance = this;
}

void ScoreManager::Start() {
    Component::Start();
    if (tokenText) tokenTextAnim = tokenText->gameObject().GetComponent<Animation>();
    ShowBalance();
}

void ScoreManager::ShowBalance() {
    if (tokenText) tokenText->SetText(std::to_string(stored::Balance()));
}

void ScoreManager::IncrementToken(int countOfToken) {
    // Nothing is earned while the round stands lost.
    if (RoundLost()) return;
    if (AudioManager::Instance) AudioManager::Instance->TokenSound();
    Ref<ScoreManager> self(this);
    CountTo(countOfToken, [self] {
        if (self && self->tokenTextAnim) self->tokenTextAnim->Play();
    });
}

void ScoreManager::DecrementToken(int decreaseValue) {
    CountTo(-decreaseValue, nullptr);
}

void ScoreManager::CountTo(int change, std::function<void()> done) {
    // The store changes now and only the label counts: a Restart, Home or Next within the
    // half second keeps the change, and a second spend sees the first one's balance.
    const int balance = stored::Balance();
    const int after = stored::AddToBalance(change);
    Ref<ScoreManager> self(this);
    StartCoroutine(IERunTextScore(balance, after, kCountSeconds, [self, done = std::move(done)] {
        if (!self) return;
        // Changes that overlapped end on the balance as stored.
        self->ShowBalance();
        if (done) done();
    }));
}

Routine ScoreManager::IERunTextScore(int startPercent, int endPercent, float time,
                                     std::function<void()> callBack) {
    float t = 0.0f;
    const float rate = 1.0f / time;
    int shownBefore = startPercent;
    do {
        t += Time::deltaTime() * rate;
        // In double: a float cannot hold nine-digit balances, and the label would pass the
        // stored value on the way.
        const double shown = startPercent + (static_cast<double>(endPercent) - startPercent) *
                                                std::clamp(t, 0.0f, 1.0f);
        const int showing = static_cast<int>(shown);
        AudioManager::CoinCount(shownBefore, showing);
        if (tokenText) tokenText->SetText(std::to_string(showing));
        co_await NextFrame();
    } while (t < 1.0f);
    if (callBack) callBack();
}

}  // namespace hideout
