#pragma once

#include "platform/core/Core.h"
#include "platform/ui/CanvasGroup.h"

namespace hideout {

/// Holds a panel back for a beat each time it is shown, then fades it in: the moment that
/// brought it up (a catch, the camera closing in) is seen before the panel covers it. The
/// panel is up from the start as far as the game is concerned; only its drawing and its
/// buttons wait. Counts real time, so a paused game does not hold it.
class DelayedReveal : public Component {
public:
    /// Seconds before the panel starts to show. Default 0.9.
    float beat = 0.9f;
    /// Seconds the fade-in then takes. Default 0.25.
    float fade = 0.25f;
    /// The group that shows and hides the panel; found on the object when unset.
    Ref<CanvasGroup> group;

    void OnEnable() override;
    void Update() override;

private:
    float _shownFor = 0.0f;
};

}  // namespace hideout
