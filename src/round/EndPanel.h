#pragma once

#include <string>

#include "platform/core/Core.h"
#include "platform/services/AppEventLogger.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The lose panel's offers, each paid by a rewarded video: skip the level, or continue the
/// lost round (walking through walls in Hide, extra time in Seek), the continue offer only
/// at the first `limitRevive` showings of the panel in the scene.
class EndPanel : public Component {
public:
    /// The walk-through-walls offer (Hide).
    Ref<GameObject> ignoredWall;
    /// The extra-time offer (Seek).
    Ref<GameObject> extraTime;
    /// Says why the round was lost: who caught the player, or the catches made at time up.
    Ref<Text> reasonText;
    /// How many showings of the lose panel in a scene still carry the continue offer.
    int limitRevive = 1;
    /// Showings of the lose panel in this scene so far.
    int countRevive = 0;
    /// Cleared before each event; the offers' events carry no parameters.
    AppEventParams eventParams;

    /// Each time the lose panel shows: the continue offer of the player's role, if any is left.
    void OnEnable() override;

    /// The reason line for the round as it stands: "CAUGHT BY <NAME>" in Hide (the seeker's
    /// name tag), "TIME UP: <N> OF <TARGET> FOUND" in Seek.
    static std::string LossReason();

    void SkipBtn();
    void IgnoredWallBtn();
    void ExtraTimeBtn();

private:
    void HideButton();
    /// Logs `event` at the tap, then asks for a video; `reward` runs only on success.
    void Offer(const char* event, const char* placement, void (*reward)());
};

}  // namespace hideout
