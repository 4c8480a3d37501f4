#pragma once

#include "platform/core/Component.h"

namespace hideout {

/// The keyboard and gamepad side of a level's screens: cancel (Escape, the back key, the
/// pad's B) goes back from the screen on show, and the arrows move the UI's focus except
/// while the round runs, when they steer the player's character instead.
///
/// Back closes the popup on top (the quit question, a message, the settings) and nothing
/// else; with none up it pauses a running round, resumes a paused one, leaves the skins
/// panel, and on the start panel asks before the game quits. The end panels have nothing to
/// go back to.
class BackKey : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// What cancel does on the screen on show now.
    void Back();

private:
    static bool RoundRunning();
    /// Closes the popup on top, if one is up; whether one was.
    static bool ClosePopup();
};

}  // namespace hideout
