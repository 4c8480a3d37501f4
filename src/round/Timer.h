#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The round clock: a bar and a number running down from `endAfterSeconds`; at zero it
/// decides the round.
class Timer : public Component {
public:
    static inline Ref<Timer> Instance;

    int endAfterSeconds = 20;
    Ref<Image> timerFillImage;
    int tempTimer = 20;
    /// Time left in the round.
    float tempTimerFloat = 0.00001f;
    float countBackFrom = 1.0f;
    /// The first text among the timer's children.
    Ref<Text> timerText;
    /// Set by the countdown: the player seeks.
    bool isPlayerTheSeeker = false;
    bool canCountDown = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Starts or resumes the clock with at least half the round left.
    void StartCountingDown();
};

}  // namespace hideout
