#include "platform/services/LocalAds.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PrefsStore.h"

namespace hideout {

namespace {
constexpr double kNever = -std::numeric_limits<double>::infinity();
}  // namespace

LocalAds::LocalAds(AdsChoice choice, const AdPacing& pacing, PrefsStore* store)
    : _choice(choice),
      _pacing(pacing),
      _store(store),
      _requestsSinceShown(std::max(0, pacing.requestsPerInterstitial - 1)),
      _interstitialClosedAt(kNever),
      _rewardedClosedAt(kNever) {}

void LocalAds::Attach(Engine& engine, const std::shared_ptr<LocalAds>& ads) {
    std::weak_ptr<LocalAds> weak = ads;
    engine.AddStageHook(FrameStage::Dispatch, [weak] {
        if (auto live = weak.lock()) live->Tick();
    });
    // The input layer applies a held frame's input first: it hooked in when it was made.
    detail::InputSystem::Get();
    engine.AddStageHook(FrameStage::HeldInput, [weak] {
        if (auto live = weak.lock()) live->TakeInput();
    });
}

LocalAds::CloseButton LocalAds::CloseButtonOn(float width, float height) {
    const float radius = height / 24.0f * 0.7f;
    return {Vector2(width - radius * 1.5f, radius * 1.5f), radius};
}

void LocalAds::TakeInput() {
    if (_card == Card::None || _choice != AdsChoice::Player) return;
    bool close = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Return) ||
                 Input::GetKeyDown(Key::Space);
    if (Input::GetPointerDown() && !Input::PointerFromKeys()) {
        const CloseButton button = CloseButtonOn(static_cast<float>(Screen::width()),
                                                 static_cast<float>(Screen::height()));
        const Vector2 tap = Input::pointerPosition();
        // The input layer counts from the bottom left, the card from the top left.
        const Vector2 offset(tap.x - button.centre.x,
                             static_cast<float>(Screen::height()) - tap.y - button.centre.y);
        close = close || glm::dot(offset, offset) <= button.radius * button.radius * 1.6f;
    }
    if (close) Close();
}

double LocalAds::Now() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->unscaledTime() : 0.0;
}

void LocalAds::SetBannerBackgroundColor(const Vector4& color) {
    _bannerBackground = color;
}

void LocalAds::Setup() {}

// A request at 10.0 makes a video ready at 11.0; another at 10.5 does not move that.
void LocalAds::LoadRewardedVideo() {
    // A load already under way keeps its time; one that is ready stays ready.
    if (_readyAt < 0.0) _readyAt = Now() + kLoadSeconds;
}

void LocalAds::ShowBanner() {
    ++_counts.banners;
    _bannerShown = true;
}

void LocalAds::HideBanner() {
    _bannerShown = false;
}

bool LocalAds::rewardedReady() const {
    // The epsilon lets a frame that lands a rounding error short of the ready time count as having
    // reached it.
    return _choice != AdsChoice::Unavailable && _readyAt >= 0.0 &&
           Now() + Engine::kTimeEpsilon >= _readyAt;
}

int LocalAds::completedPlays() const {
    return _store ? _store->GetInt(kCompletedPlaysKey, 0) : _completedPlays;
}

void LocalAds::ReportCompletedPlay() {
    // Only "none yet" and "some" matter to the pacing; the count stops well short of overflow.
    const int plays = std::min(completedPlays() + 1, 1000000);
    if (_store) {
        _store->SetInt(kCompletedPlaysKey, plays);
    } else {
        _completedPlays = plays;
    }
}

bool LocalAds::PacingAllows() const {
    const double now = Now() + Engine::kTimeEpsilon;
    return completedPlays() >= _pacing.completedPlaysBefore &&
           _requestsSinceShown >= _pacing.requestsPerInterstitial &&
           now - _interstitialClosedAt >= _pacing.secondsBetweenInterstitials &&
           now - _rewardedClosedAt >= _pacing.secondsAfterRewarded;
}

void LocalAds::ShowInterstitial(const std::string& placement, std::function<void()> closed) {
    // Nothing is shown over another card.
    if (_card != Card::None) return;
    ++_requestsSinceShown;
    if (!PacingAllows()) {
        ++_counts.paced;
        return;
    }
    _requestsSinceShown = 0;
    ++_counts.interstitials;
    _closed = std::move(closed);
    Open(Card::Interstitial, placement);
}

void LocalAds::ShowRewardedVideo(std::function<void()> success, std::function<void()> failure,
                                 const std::string& placement) {
    ++_counts.rewarded;
    if (_card == Card::Rewarded) {
        // A new request takes over the video on show; the earlier caller hears nothing.
        _success = std::move(success);
        _failure = std::move(failure);
        // _openedAt is left alone, so the seconds already watched count for the new request too.
        _placement = placement;
        return;
    }
    if (_card != Card::None || !rewardedReady()) {
        // Fails inside the call and leaves the card on show and its stored callbacks as they are.
        if (failure) failure();
        return;
    }
    _success = std::move(success);
    _failure = std::move(failure);
    // The loaded video is used up by showing it; Finish sets the time of the next one.
    _readyAt = -1.0;
    Open(Card::Rewarded, placement);
}

void LocalAds::Open(Card card, const std::string& placement) {
    _card = card;
    _placement = placement;
    _openedAt = Now();
    const Engine* current = Engine::TryCurrent();
    _openedFrame = current ? current->frameCount() : 0;
    // As a phone pauses an app behind a full-screen ad.
    if (Engine* engine = Engine::TryCurrent()) {
        engine->SetHeld(true);
        engine->SendApplicationPause(true);
    }
    // The ad has the speaker: the game's sound fades out rather than stopping dead, and what
    // it cut is not played after the ad.
    if (AudioMixer* mixer = AudioMixer::Find()) mixer->SetFadedOut(true);
}

double LocalAds::SecondsShown() const {
    return _card == Card::None ? 0.0 : Now() - _openedAt;
}

bool LocalAds::CanClose() const {
    switch (_card) {
        case Card::None:
            return false;
        case Card::Interstitial:
            return SecondsShown() + Engine::kTimeEpsilon >= kInterstitialSeconds;
        case Card::Rewarded:
            return true;
    }
    return false;
}

void LocalAds::Close() {
    if (!CanClose()) return;
    // A rewarded video closed at 3 s fails and one closed at 5 s pays. An interstitial passes
    // false, which Finish does not look at.
    Finish(_card == Card::Rewarded && SecondsShown() + Engine::kTimeEpsilon >= kRewardedSeconds);
}

void LocalAds::Tick() {
    if (_card == Card::None || _choice == AdsChoice::Player) return;
    const double shown = SecondsShown() + Engine::kTimeEpsilon;
    if (_card == Card::Interstitial) {
        if (shown >= kInterstitialSeconds) Finish(false);
    } else if (_choice == AdsChoice::Decline) {
        if (shown >= kDeclineSeconds) Finish(false);
    } else if (shown >= kRewardedSeconds) {
        Finish(true);
    }
}

void LocalAds::Finish(bool watched) {
    const Card card = std::exchange(_card, Card::None);
    // A key or a drag begun over the card stays with it. The frame that opened the card had
    // already given its input to the game.
    if (detail::InputSystem* input = detail::InputSystem::Get()) {
        input->ForgetPressedSince(_openedFrame + 1);
    }
    if (Engine* engine = Engine::TryCurrent()) {
        engine->SetHeld(false);
        engine->SendApplicationPause(false);
    }
    if (AudioMixer* mixer = AudioMixer::Find()) mixer->SetFadedOut(false);
    if (card == Card::Interstitial) {
        _interstitialClosedAt = Now();
        if (auto closed = std::exchange(_closed, {})) closed();
        return;
    }
    _rewardedClosedAt = Now();
    // The next video starts loading as this one closes.
    _readyAt = Now() + kLoadSeconds;
    auto success = std::exchange(_success, {});
    auto failure = std::exchange(_failure, {});
    if (watched) {
        ++_counts.granted;
        if (success) success();
    } else if (failure) {
        failure();
    }
}

}  // namespace hideout
