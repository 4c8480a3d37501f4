#pragma once

#include "platform/core/Core.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "round/SeekGoal.h"

namespace hideout {

/// The hiding countdown: after the role choice the hiders get `timeToHide` seconds, counted
/// on screen and above the seeker's head, before the seeker is released and the round clock
/// starts.
class Counter : public Component {
public:
    static inline Ref<Counter> Instance;

    int timeToHide = 5;
    /// The round timer's object.
    Ref<GameObject> timer;
    /// "TIME TO HIDE: " and the seconds left.
    Ref<Text> hideCounterText;
    /// Seconds left; counts down once per scene.
    int tempTime = 0;
    /// Says the catch target when the seeking player is released; none is fine.
    Ref<SeekGoal> seekGoal;

    void Awake() override;
    void Start() override;

    /// Runs the countdown for the AI seeker (`isEnemyTheSeeker`) or for the player, showing
    /// the seconds on `characterCounter` above the seeker's head.
    void StartCountingBack(bool isEnemyTheSeeker, Ref<TextMesh> characterCounter);

private:
    Routine IECountingBack(bool isEnemyTheSeeker, Ref<TextMesh> characterCounter);
};

}  // namespace hideout
