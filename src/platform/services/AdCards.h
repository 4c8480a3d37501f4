#pragma once

#include <memory>

namespace hideout {

class LocalAds;

/// Shows the local test ads in the window: the banner as a slim strip along the bottom edge
/// (below the game's lowest buttons) and the full-screen cards, with their countdown and
/// close button; a tap on that button closes the card. Headless runs draw nothing.
class AdCards {
public:
    /// Draws `ads` over everything else for as long as it lives.
    /// @warning Needs a live engine: the overlay goes to its renderer.
    static void Attach(const std::shared_ptr<LocalAds>& ads);
};

}  // namespace hideout
