#include "economy/StaticVariables.h"

namespace hideout {

// Skin 11 is the one every player starts in (the legacy panel's default choice), so it is
// the only one that costs nothing.
const std::array<int, stored::kLegacySkins> StaticVariables::requiredTokensToUnlock = {
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0, 10, 10, 10, 10, 10};

// Unit ids in the networks' "publisher/unit" form; placeholders, as our test ads need none.
const std::string_view StaticVariables::appID = "";
const std::string_view StaticVariables::bannerID = "0000000000/1000000001";
const std::string_view StaticVariables::interstitialID = "0000000000/1000000002";
const std::string_view StaticVariables::rewardVideoID = "0000000000/1000000003";

}  // namespace hideout
