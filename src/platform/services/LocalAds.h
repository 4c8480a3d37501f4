#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdMediation.h"
#include "platform/services/AdPacing.h"

namespace hideout {

class Engine;
class PrefsStore;

/// Who decides how a rewarded video ends.
enum class AdsChoice {
    /// Every video is watched to the end and pays.
    Grant,
    /// Every video is closed early and pays nothing.
    Decline,
    /// No video is ever ready: every request fails before it returns.
    Unavailable,
    /// The player, by watching the card to the end or closing it early (the window).
    Player,
};

/// The game's own test ads, shown by the game itself; nothing is sent anywhere. Keeps the
/// mediation contract: one pair of rewarded callbacks at a time, exactly one outcome per
/// request, failure before the call returns when no video is ready.
///
/// Readiness runs on the engine's unscaled clock, never the wall clock, so a headless run
/// with the same seed is the same game. While a full-screen card (interstitial or rewarded
/// video) is up, the engine is held and the app is told it is paused; closing the card
/// resumes it before the outcome is delivered.
///
/// Interstitials are paced as `pacing` says; the completed plays it counts are kept in the
/// store, so an install that has never finished one sees none, whichever run it is.
class LocalAds final : public AdMediation {
public:
    /// Seconds after a load request until a rewarded video is ready.
    static constexpr double kLoadSeconds = 1.0;
    /// Length of a rewarded video: watched this long, it pays.
    static constexpr double kRewardedSeconds = 5.0;
    /// An interstitial can be closed after this long (and closes itself then without a player).
    static constexpr double kInterstitialSeconds = 2.0;
    /// When no player decides, a declined video is closed after this long.
    static constexpr double kDeclineSeconds = 1.0;
    /// Store key of the plays the install has completed (ReportCompletedPlay).
    static constexpr const char* kCompletedPlaysKey = "Ads_CompletedPlays";

    enum class Card { None, Interstitial, Rewarded };

    /// Where a card's close button sits: its centre in screen pixels from the top left, and
    /// its radius; a tap within a little more than that closes the card.
    struct CloseButton {
        Vector2 centre;
        float radius = 0.0f;
    };
    /// The close button on a screen of `width` x `height` pixels: top right, above the
    /// game's own corner buttons.
    static CloseButton CloseButtonOn(float width, float height);

    /// What was shown and asked for, for the exit report.
    struct Counts {
        int banners = 0;
        int interstitials = 0;
        /// Interstitial requests the pacing turned down.
        int paced = 0;
        int rewarded = 0;
        int granted = 0;
    };

    /// Completed plays are kept in `store`; without one they are counted for this run only.
    explicit LocalAds(AdsChoice choice, const AdPacing& pacing = {}, PrefsStore* store = nullptr);

    /// Ticks `ads` at the start of each of `engine`'s frames (its Dispatch stage), and gives
    /// it the input of the frames its cards hold (HeldInput), for as long as `ads` lives.
    static void Attach(Engine& engine, const std::shared_ptr<LocalAds>& ads);

    void SetBannerBackgroundColor(const Vector4& color) override;
    void Setup() override;
    void LoadRewardedVideo() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial(const std::string& placement, std::function<void()> closed) override;
    void ShowRewardedVideo(std::function<void()> success, std::function<void()> failure,
                           const std::string& placement) override;
    void ReportCompletedPlay() override;

    /// Readiness, and the cards that close by themselves when no player decides.
    void Tick();
    /// The player's hands while a card is up: Escape, Enter or Space (the pad's B and A), or
    /// a tap on the close button, close it as Close does. Only when the player decides;
    /// nothing pressed over a card reaches the game under it.
    void TakeInput();
    /// The player's close tap: a rewarded video pays only if it has run its length; an
    /// interstitial closes once it may. Ignored while the card may not close yet.
    void Close();
    /// The card on show may be closed now.
    bool CanClose() const;

    Card card() const { return _card; }
    const std::string& placement() const { return _placement; }
    /// Seconds the card on show has been up, on the unscaled clock.
    double SecondsShown() const;
    bool bannerShown() const { return _bannerShown; }
    bool rewardedReady() const;
    const Counts& counts() const { return _counts; }
    const Vector4& bannerBackground() const { return _bannerBackground; }
    /// Plays the install has completed, this run's and earlier ones'.
    int completedPlays() const;

private:
    static double Now();
    /// Whether the pacing lets an interstitial through now (this request counted).
    bool PacingAllows() const;
    void Open(Card card, const std::string& placement);
    void Finish(bool watched);

    AdsChoice _choice;
    AdPacing _pacing;
    PrefsStore* _store;
    int _completedPlays = 0;  // without a store
    // Requests since the last interstitial shown, this one included; the first request of a
    // run may show one.
    int _requestsSinceShown;
    double _interstitialClosedAt;
    double _rewardedClosedAt;
    Counts _counts;
    Vector4 _bannerBackground{0.0f};
    bool _bannerShown = false;
    /// When the rewarded video being loaded is ready; negative: none requested.
    double _readyAt = -1.0;
    Card _card = Card::None;
    std::string _placement;
    double _openedAt = 0.0;
    int64_t _openedFrame = 0;
    std::function<void()> _success;
    std::function<void()> _failure;
    std::function<void()> _closed;
};

}  // namespace hideout
