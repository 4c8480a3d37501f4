#pragma once

#include <memory>

namespace hideout {

class LocalAds;

/// Shows the local test ads in the window: the banner as a slim strip along the bottom edge and the
/// full-screen cards, with their countdown and close button (LocalAds takes the taps on it, through
/// the input layer). Headless runs draw nothing.
class AdCards {
public:
    /// Draws `ads` over everything else for as long as it lives.
    /// @warning Needs a live engine: the overlay goes to its renderer.
    static void Attach(const std::shared_ptr<LocalAds>& ads);
    /// The banner strip's height in pixels on a screen `screenHeight` pixels tall: a
    /// thirtieth of it, at least 20. Layouts keep their buttons above it.
    static float BannerHeight(float screenHeight);
};

}  // namespace hideout
