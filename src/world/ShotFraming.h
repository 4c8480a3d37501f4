#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

/// Keeps the round's shots framing what matters as the round changes: the AI seeker as the
/// companion of the shots that show it with the player (a hider sees the seeker coming, and
/// a catch shows who caught whom), and the player under whatever the HUD shows at the top of
/// the screen (the clock, and in Seek the tally).
///
/// The seeker is whatever carries the "Seeker" tag (its root), which only a round in Hide
/// has.
class ShotFraming : public Component {
public:
    /// The shots that frame the seeker.
    std::vector<Ref<VirtualCamera>> companionShots;
    /// The shots that keep the player under the HUD.
    std::vector<Ref<VirtualCamera>> hudShots;
    /// The HUD's pieces at the top of the screen; one counts while it is active and shows
    /// something (has an active child).
    std::vector<Ref<RectTransform>> hudTop;
    /// Kept between the lowest of them and the player's head, as a share of the screen's
    /// height. Default 0.04.
    float hudRoom = 0.04f;
    /// How often it looks for a seeker while it has none. Seconds. Default 0.25.
    float lookEvery = 0.25f;

    void Update() override;

    /// The highest the player's head may rise, as a share of the screen's height: under the
    /// lowest of `hudTop` that shows, or 1 when none does.
    float HudBottom() const;

private:
    void FindSeeker();

    float _nextLook = 0.0f;
};

}  // namespace hideout
