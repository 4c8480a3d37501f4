/*
 * Checks how the ads component starts the ad service, forwards placements to it and hands back the
 * outcome of rewarded videos. A recording service stands in for the real one and keeps the calls
 * in order as text. The component does its setup on the first frame, so the fixture steps once and
 * then clears that list.
 */
#include <gtest/gtest.h>

#include "services/ads/RZAdsControll.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

class AdsControl : public HeadlessFixture {
protected:
    AdsControl() {
        ads = &GameObject::Create("Ads").AddComponent<RZAdsControll>();
        Step();
        services.ads->calls.clear();
    }
    RecordingServices services;
    RZAdsControll* ads = nullptr;
};

TEST_F(AdsControl, StartsTheServiceBeforeItsFirstFrame) {
    // A second recorder takes over the services, so the calls of a component started after it are
    // seen from the very first.
    RecordingServices fresh;
    GameObject::Create("Ads").AddComponent<RZAdsControll>();
    EXPECT_TRUE(fresh.ads->calls.empty());
    Step();
    EXPECT_EQ(fresh.ads->calls,
              (std::vector<std::string>{"BannerColor", "Setup", "LoadRewardedVideo"}));
    // Two components now exist, the fixture's and this one, and the instance must be the last one
    // found.
    EXPECT_EQ(RZAdsControll::Instance(), FindObjectsOfType<RZAdsControll>().back());
}

TEST_F(AdsControl, ARewardedVideoWithNoneReadyFailsBeforeTheCallReturns) {
    std::vector<bool> outcomes;
    ads->ShowRewardedVideo("Revive", [&](bool ok) { outcomes.push_back(ok); });
    // No frame is stepped, and the single entry shows that the callback ran exactly once.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(AdsControl, OnlyTheNewestOfTwoOpenRequestsHearsItsOutcome) {
    services.ads->rewardedReady = true;
    std::vector<std::string> heard;
    ads->ShowRewardedVideo("SkipLevel",
                           [&](bool ok) { heard.push_back(ok ? "skip:yes" : "skip:no"); });
    ads->ShowRewardedVideo("ExtraTimeGame",
                           [&](bool ok) { heard.push_back(ok ? "time:yes" : "time:no"); });
    services.ads->FinishRewarded(true);
    // The first request hears nothing at all, not even a failure, once the second has taken its
    // place.
    EXPECT_EQ(heard, std::vector<std::string>{"time:yes"});
}

TEST_F(AdsControl, PlacementsReachTheServiceUnchanged) {
    ads->ShowInterstitial("Home");
    // No video is ready and there is no callback, so this also covers a failure with nobody to
    // tell. The service still receives the request.
    ads->ShowRewardedVideo("ClaimCrurrencyEndGame", nullptr);
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(services.ads->calls,
              (std::vector<std::string>{"Interstitial:Home", "Rewarded:ClaimCrurrencyEndGame",
                                        "ShowBanner", "HideBanner"}));
}

}  // namespace
}  // namespace hideout::test
