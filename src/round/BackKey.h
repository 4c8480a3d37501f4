#pragma once

#include "platform/core/Component.h"

namespace hideout {

/// The keyboard and gamepad side of a level's screens: cancel (Escape, the back key, the
/// pad's B) goes back from the screen on show, and the arrows move the UI's focus except
/// while the round runs, when they steer the player's character instead.
///
/// Back pauses a running round, resumes a paused one and leaves the skins panel; the start
/// panel and the end panels have nothing to go back to.
class BackKey : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// What cancel does on the screen on show now.
    void Back();

private:
    static bool RoundRunning();
};

}  // namespace hideout
