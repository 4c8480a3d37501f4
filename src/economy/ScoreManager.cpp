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
    const int balance = stored::Balance();
    Ref<ScoreManager> self(this);
    StartCoroutine(
        IERunTextScore(balance, balance + countOfToken, kCountSeconds, [self, countOfToken] {
            if (!self) return;
            // Read again: other changes may have ended meanwhile.
            stored::SetBalance(stored::Balance() + countOfToken);
            self->ShowBalance();
            if (self->tokenTextAnim) self->tokenTextAnim->Play();
        }));
}

void ScoreManager::DecrementToken(int decreaseValue) {
    const int balance = stored::Balance();
    Ref<ScoreManager> self(this);
    StartCoroutine(
        IERunTextScore(balance, balance - decreaseValue, kCountSeconds, [self, decreaseValue] {
            if (!self) return;
            stored::SetBalance(stored::Balance() - decreaseValue);
            self->ShowBalance();
        }));
}

Routine ScoreManager::IERunTextScore(int startPercent, int endPercent, float time,
                                     std::function<void()> callBack) {
    float t = 0.0f;
    const float rate = 1.0f / time;
    do {
        t += Time::deltaTime() * rate;
        const float shown =
            static_cast<float>(startPercent) +
            static_cast<float>(endPercent - startPercent) * std::clamp(t, 0.0f, 1.0f);
        if (tokenText) tokenText->SetText(std::to_string(static_cast<int>(shown)));
        co_await NextFrame();
    } while (t < 1.0f);
    if (callBack) callBack();
}

}  // namespace hideout
