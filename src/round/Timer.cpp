#include "round/Timer.h"

#include <cmath>
#include <string>

#include "ai/EnemySeeker.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "round/HiderCounter.h"

namespace hideout {

void Timer::Awake() {
    Component::Awake();
    Instance = this;
}

void Timer::Start() {
    Component::Start();
    // The countdown keeps this object inactive until it has called StartCountingDown, so
    // every round begins here with the whole length on the clock.
    tempTimer = endAfterSeconds;
    tempTimerFloat = static_cast<float>(endAfterSeconds);
    if (Text* label = GetComponentInChildren<Text>(true)) timerText = label;
    if (timerFillImage) timerFillImage->SetFillAmount(1.0f);
}

void Timer::StartCountingDown() {
    // The test uses the integer half, the top-up the exact one: with 25 s, 12.2 s left stays
    // as it is and 11.9 s becomes 12.5 s.
    const int half = endAfterSeconds / 2;
    if (tempTimerFloat < static_cast<float>(half)) {
        tempTimerFloat = static_cast<float>(endAfterSeconds) * 0.5f;
    }
    canCountDown = true;
}

void Timer::Update() {
    Component::Update();
    if (!canCountDown) return;
    if (tempTimerFloat > 0.0f) {
        tempTimerFloat -= Time::deltaTime();
        if (timerFillImage) {
            timerFillImage->SetFillAmount(tempTimerFloat / static_cast<float>(endAfterSeconds));
        }
        // Halves away from zero: 19.5 reads 20.
        if (timerText) timerText->SetText(std::to_string(std::lround(tempTimerFloat)));
        return;
    }

    canCountDown = false;
    const int target = GameManager::Instance ? GameManager::Instance->targetCatchEnemy : 4;
    const int countDot = HiderCounter::Instance ? HiderCounter::Instance->countDot : -1;
    // countDot is catches minus one.
    if (isPlayerTheSeeker && countDot < target - 1) {
        if (GameManager::Instance) GameManager::Instance->EndPanelActivation();
        if (PlayerController::Instance) PlayerController::Instance->Lost();
        if (EnemySeeker::Instance) EnemySeeker::Instance->Won();
    } else {
        if (GameManager::Instance) GameManager::Instance->ClearedPanelActivation();
        if (PlayerController::Instance) PlayerController::Instance->Won();
        if (EnemySeeker::Instance) EnemySeeker::Instance->Lost();
    }
}

}  // namespace hideout
