/*
 * A coroutine shows the remaining seconds, then releases whichever side seeks and wakes the round
 * clock. Start has to run before the countdown, because it fills tempTime and puts the clock's
 * object to sleep.
 */
#include "round/Counter.h"

#include <string>

#include "ai/EnemySeeker.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "round/Timer.h"
#include "world/AudioManager.h"

namespace hideout {

void Counter::Awake() {
    Component::Awake();
    Instance = this;
}

void Counter::Start() {
    Component::Start();
    // The clock stays hidden, and its Start waits, until the hiders have had their time.
    if (timer) timer->SetActive(false);
    if (hideCounterText) hideCounterText->gameObject().SetActive(false);
    tempTime = timeToHide;
}

void Counter::StartCountingBack(bool isEnemyTheSeeker, Ref<TextMesh> characterCounter) {
    StartCoroutine(IECountingBack(isEnemyTheSeeker, std::move(characterCounter)));
}

// The text is taken by value so that the coroutine keeps its own handle across the waits.
Routine Counter::IECountingBack(bool isEnemyTheSeeker, Ref<TextMesh> characterCounter) {
    if (characterCounter) characterCounter->SetEnabled(true);
    if (hideCounterText) hideCounterText->gameObject().SetActive(true);
    // From 5 this shows 5, 4, 3, 2, 1, waiting a second after each, and leaves with tempTime at 0.
    // A second call would therefore skip the loop and release the seeker at once, as would a
    // timeToHide of 0.
    while (tempTime >= 1) {
        const std::string seconds = std::to_string(tempTime);
        if (hideCounterText) hideCounterText->SetText("TIME TO HIDE: " + seconds);
        if (characterCounter) characterCounter->text = seconds;
        if (AudioManager::Instance) AudioManager::Instance->CountdownSound();
        --tempTime;
        co_await WaitForSeconds(1.0f);
    }
    if (hideCounterText) hideCounterText->gameObject().SetActive(false);
    if (characterCounter) characterCounter->SetEnabled(false);
    if (AudioManager::Instance) AudioManager::Instance->ReleaseSound();

    if (isEnemyTheSeeker) {
        if (EnemySeeker::Instance) EnemySeeker::Instance->StartSearching();
    } else if (PlayerController::Instance) {
        PlayerController::Instance->StartSearching();
        if (seekGoal && GameManager::Instance) {
            seekGoal->Show(GameManager::Instance->targetCatchEnemy);
        }
    }
    // Activating the clock's object is what wakes its Timer, so look it up only afterwards.
    if (timer) timer->SetActive(true);
    Timer* clock = Timer::Instance.Get();
    if (!clock && timer) clock = timer->GetComponentInChildren<Timer>();
    if (clock) {
        // The role is set before the clock starts, so its countdown never begins with the wrong
        // side. This runs even if no seeker was found above.
        clock->isPlayerTheSeeker = !isEnemyTheSeeker;
        clock->StartCountingDown();
    }
}

}  // namespace hideout
