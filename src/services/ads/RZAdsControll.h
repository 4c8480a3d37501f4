#pragma once

#include <functional>
#include <string>

#include "framework/singleton/KX_Singleton.h"

namespace hideout {

/// The one way into the ad mediation service: sets it up, shows and hides the banner, shows
/// interstitials and rewarded videos. It keeps no pacing or retry logic of its own: callers
/// decide when to ask, the service whether an ad is there.
class RZAdsControll : public KX_Singleton<RZAdsControll> {
public:
    /// Sets the service up before the first frame.
    void Start() override;

    /// Transparent banner backdrop, service set-up, and a rewarded video loaded for the first
    /// offer.
    void Init();
    void ShowBanner();
    void HideBanner();
    /// An interstitial for placement `where`; nothing waits for it to close.
    void ShowInterstitial(const std::string& where);
    /// A rewarded video for placement `where`: `onComplete(true)` when the reward is earned,
    /// `onComplete(false)` when not — possibly before this returns, when no video is ready.
    void ShowRewardedVideo(const std::string& where, std::function<void(bool)> onComplete);
    void LoadRewardedVideo();
    /// A round was decided: the service may pace its interstitials by the rounds played.
    void ReportCompletedPlay();
};

}  // namespace hideout
