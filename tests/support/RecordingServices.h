#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace hideout::test {

/// Analytics that records what it was asked and answers only when the test says so.
class RecordingAnalytics final : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    std::vector<Event> events;
    int dependencyChecks = 0;
    int instanceIdRequests = 0;

    void CheckAndFixDependencies(std::function<void(int)> done) override;
    void RequestInstanceId(std::function<void(bool, const std::string&)> done) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

    /// Delivers the pending dependency answer (as the dispatcher would, on the main thread).
    void AnswerDependencies(int status);
    void AnswerInstanceId(bool ok, const std::string& id = "instance-1");

private:
    std::function<void(int)> _dependencies;
    std::function<void(bool, const std::string&)> _instanceId;
};

/// The app-event logger, recorded.
class RecordingAppEvents final : public AppEventLogger {
public:
    struct Event {
        std::string name;
        std::optional<float> valueToSum;
        AppEventParams params;
    };
    std::vector<Event> events;
    bool initialized = false;
    int initializeCalls = 0;
    int activations = 0;

    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> done, std::function<void(bool)> visibility) override;
    void ActivateApp() override { ++activations; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const AppEventParams& params) override;

    /// Finishes a pending Initialize.
    void FinishInitialize();

private:
    std::function<void()> _initialized;
};

/// Ads that keep the mediation contract: one pending rewarded pair at a time, exactly one
/// callback per request. With no video ready a request fails before it returns.
class RecordingAds final : public AdMediation {
public:
    /// Every call, in order: "Setup", "LoadRewardedVideo", "ShowBanner", "HideBanner",
    /// "Interstitial:<placement>", "Rewarded:<placement>", "BannerColor", "CompletedPlay".
    std::vector<std::string> calls;
    /// Whether a rewarded video can be shown now.
    bool rewardedReady = false;

    void SetBannerBackgroundColor(const Vector4&) override { calls.push_back("BannerColor"); }
    void Setup() override { calls.push_back("Setup"); }
    void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInterstitial(const std::string& placement, std::function<void()> closed) override;
    void ShowRewardedVideo(std::function<void()> success, std::function<void()> failure,
                           const std::string& placement) override;
    void ReportCompletedPlay() override { calls.push_back("CompletedPlay"); }

    /// Closes the video being shown: earned or not. Does nothing with none pending.
    void FinishRewarded(bool earned);
    bool hasPendingRewarded() const { return static_cast<bool>(_success); }

private:
    std::function<void()> _success;
    std::function<void()> _failure;
};

/// Installs recording services for the life of the object and puts the quiet ones back.
struct RecordingServices {
    RecordingServices();
    ~RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAppEvents> appEvents = std::make_shared<RecordingAppEvents>();
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
};

}  // namespace hideout::test
