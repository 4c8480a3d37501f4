#pragma once

#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace hideout {

/// States the Seek round's goal ("Find 4!") for a moment when the seeker is released, over the
/// tally's dots: the HUD band the shots keep the player's head under. Any panel hides it;
/// pause holds its time.
class SeekGoal : public Component {
public:
    /// What is shown and hidden; holds `goalText`.
    Ref<GameObject> banner;
    Ref<Text> goalText;
    /// Seconds of game time it stays up. Default 1.5.
    float showFor = 1.5f;

    /// The words for a target of `target` catches.
    static std::string GoalLine(int target);

    /// Shows the goal of `target` catches for `showFor` seconds.
    void Show(int target);
    /// Whether the goal is on the screen now.
    bool Showing() const { return banner && banner->activeSelf(); }

    void Update() override;

private:
    float _left = 0.0f;
};

}  // namespace hideout
