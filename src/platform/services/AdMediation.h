#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace hideout {

/// The ad mediation service: a banner, interstitials and rewarded videos.
///
/// The rewarded-video contract the game relies on: the service keeps one pair of callbacks
/// at a time (a new request replaces the pair of one that has not completed) and calls
/// exactly one of the pair, once, on the main thread — the failure callback before
/// ShowRewardedVideo returns when no video is ready, otherwise success or failure after the
/// video has closed.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    virtual void SetBannerBackgroundColor(const Vector4& color) = 0;
    /// Sets the service up (it reads its own configuration).
    virtual void Setup() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// Shows an interstitial for `placement` if the service's pacing lets one through now;
    /// `closed` (may be empty) runs when it closes. One that is not shown calls nothing.
    virtual void ShowInterstitial(const std::string& placement, std::function<void()> closed) = 0;
    /// Shows a rewarded video for `placement`; see the contract above.
    virtual void ShowRewardedVideo(std::function<void()> success, std::function<void()> failure,
                                   const std::string& placement) = 0;
    /// The player finished a unit of play (a round, a match, a lesson: the app decides).
    /// Services that pace their ads by engagement count these.
    virtual void ReportCompletedPlay() = 0;
};

}  // namespace hideout
