#pragma once

#include "platform/core/Core.h"
#include "platform/tween/Tweens.h"

namespace hideout {

/// A beat of slow motion on the whole game: the time scale eased down to `scale`, held, and
/// eased back to exactly 1, all on real time. It lets a moment (the player caught) be seen
/// before the screen moves on; it decides nothing. Skipped with reduced motion on, and while
/// the game is paused or another dip runs.
class SlowMotion : public Component {
public:
    /// The time scale at the bottom of the dip. Default 0.3.
    float scale = 0.3f;
    /// Real seconds to ease down. Default 0.12.
    float easeDown = 0.12f;
    /// Real seconds held at `scale`. Default 0.2.
    float hold = 0.2f;
    /// Real seconds to ease back to 1. Default 0.35.
    float easeBack = 0.35f;

    /// Starts the dip unless reduced motion is on or the time scale is not 1 now.
    void Play();
    /// Ends a running dip at once, the time scale back at 1; nothing otherwise.
    void Stop();
    /// Whether a dip is running.
    bool IsPlaying() const { return _dip.IsActive(); }

    /// A dip cut short by the object going away must not leave the game slowed.
    void OnDisable() override;

private:
    Sequence _dip;
};

}  // namespace hideout
