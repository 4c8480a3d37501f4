#pragma once

namespace hideout {

/// How often the local ad service lets an interstitial through, as a real mediation service's
/// dashboard would set it. Callers ask whenever they like; the service declines a request that
/// comes too soon, and a declined interstitial is simply never shown. Rewarded videos are
/// never held back: the player asked for those.
///
/// Seconds run on the app's unscaled clock, from the moment the earlier card closed, so
/// neither a paused game nor the card's own time is counted as play.
struct AdPacing {
    /// At most one interstitial in this many requests: after one is shown, the next may come
    /// at the this-many-th request after it. [Limit: >= 1; 1 lets every request through]
    int requestsPerInterstitial = 3;
    /// Seconds after an interstitial closed before the next may show. [Limit: >= 0]
    double secondsBetweenInterstitials = 90.0;
    /// Seconds after a rewarded video closed during which no interstitial shows. [Limit: >= 0]
    double secondsAfterRewarded = 60.0;
    /// No interstitial until the install has finished this many plays
    /// (AdMediation::ReportCompletedPlay), counted across runs. [Limit: >= 0]
    int completedPlaysBefore = 1;

    /// Every interstitial request is let through: for tests that look at the cards.
    static constexpr AdPacing Off() { return {1, 0.0, 0.0, 0}; }
};

}  // namespace hideout
