#pragma once

#include <array>
#include <string_view>

#include "economy/StoredValues.h"
#include "platform/core/Core.h"

namespace hideout {

/// Game-wide constants that scenes carry as a component; every field is static and fixed.
class StaticVariables : public Component {
public:
    /// Currency granted by the rewarded-video currency button.
    static constexpr int plusRewardCount = 25;
    /// Price of each skin of the legacy skins panel, by skin index.
    static const std::array<int, stored::kLegacySkins> requiredTokensToUnlock;

    // Ad configuration. Nothing reads these; they are kept with the other constants so the
    // set-up of a real ad network has one place to go.

    /// Application id; empty.
    static const std::string_view appID;
    /// Banner unit id.
    static const std::string_view bannerID;
    /// Interstitial unit id.
    static const std::string_view interstitialID;
    /// Rewarded-video unit id.
    static const std::string_view rewardVideoID;
    /// Ads run in test mode.
    static constexpr bool TestAds = true;
    /// Whether a second ad network is used.
    static constexpr bool useSecondNetwork = false;
};

}  // namespace hideout
