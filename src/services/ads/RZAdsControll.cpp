/*
 * Passes ad requests straight to the service behind Services::Ads() and stores nothing itself;
 * only the rewarded video reshapes its argument, splitting one bool callback into a success and a
 * failure handler.
 */
#include "services/ads/RZAdsControll.h"

#include <memory>

#include "platform/services/Services.h"

namespace hideout {

void RZAdsControll::Start() {
    KX_Singleton<RZAdsControll>::Start();
    Init();
}

void RZAdsControll::Init() {
    AdMediation& ads = Services::Ads();
    ads.SetBannerBackgroundColor(Vector4(0.0f));
    ads.Setup();
    ads.LoadRewardedVideo();
}

void RZAdsControll::ShowBanner() {
    Services::Ads().ShowBanner();
}
void RZAdsControll::HideBanner() {
    Services::Ads().HideBanner();
}

void RZAdsControll::ShowInterstitial(const std::string& where) {
    Services::Ads().ShowInterstitial(where, nullptr);
}

void RZAdsControll::ShowRewardedVideo(const std::string& where,
                                      std::function<void(bool)> onComplete) {
    // Both outcomes share the caller's callback; the service calls exactly one of them.
    auto capture = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    // Both lambdas hold the shared pointer by value, so the callback stays alive after this method
    // returns, until the last copy of them is gone.
    Services::Ads().ShowRewardedVideo(
        [capture] {
            // Calling an empty std::function throws std::bad_function_call, so a caller that
            // passed no callback is simply not told the outcome.
            if (*capture) (*capture)(true);
        },
        [capture] {
            if (*capture) (*capture)(false);
        },
        where);
}

void RZAdsControll::LoadRewardedVideo() {
    Services::Ads().LoadRewardedVideo();
}

void RZAdsControll::ReportCompletedPlay() {
    Services::Ads().ReportCompletedPlay();
}

}  // namespace hideout
