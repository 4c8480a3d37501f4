/*
 * Replaces the analytics, app-event and ad services with ones that note their calls. Callbacks for
 * slow answers are stored, and the test fires them through the Answer and Finish methods; an
 * interstitial closes at once, and a video that is not ready fails at once. RecordingServices
 * installs all three and resets Services when it goes.
 */
#include "support/RecordingServices.h"

namespace hideout::test {

void RecordingAnalytics::CheckAndFixDependencies(std::function<void(int)> done) {
    ++dependencyChecks;
    // A second request before the answer replaces the first callback, though both are counted.
    _dependencies = std::move(done);
}

void RecordingAnalytics::RequestInstanceId(std::function<void(bool, const std::string&)> done) {
    ++instanceIdRequests;
    _instanceId = std::move(done);
}

void RecordingAnalytics::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParameter>& params) {
    events.push_back({name, params});
}

void RecordingAnalytics::AnswerDependencies(int status) {
    // The slot is emptied before the call, so a callback may ask again and have its new request
    // kept; a second answer finds nothing to run.
    if (auto done = std::exchange(_dependencies, {})) done(status);
}

void RecordingAnalytics::AnswerInstanceId(bool ok, const std::string& id) {
    if (auto done = std::exchange(_instanceId, {})) done(ok, id);
}

void RecordingAppEvents::Initialize(std::function<void()> done, std::function<void(bool)>) {
    ++initializeCalls;
    _initialized = std::move(done);
}

void RecordingAppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const AppEventParams& params) {
    events.push_back({name, valueToSum, params});
}

void RecordingAppEvents::FinishInitialize() {
    // Set before the callback runs, so that IsInitialized is already true inside it.
    initialized = true;
    if (auto done = std::exchange(_initialized, {})) done();
}

void RecordingAds::ShowInterstitial(const std::string& placement, std::function<void()> closed) {
    calls.push_back("Interstitial:" + placement);
    if (closed) closed();
}

void RecordingAds::ShowRewardedVideo(std::function<void()> success, std::function<void()> failure,
                                     const std::string& placement) {
    calls.push_back("Rewarded:" + placement);
    if (!rewardedReady) {
        // Nothing to show: the failure comes back before the call returns.
        if (failure) failure();
        return;
    }
    // A new request takes the place of one still open; the earlier caller hears nothing.
    _success = std::move(success);
    _failure = std::move(failure);
}

void RecordingAds::FinishRewarded(bool earned) {
    // Both callbacks leave their slots first: one video runs at most one of them, and either may
    // request the next.
    auto success = std::exchange(_success, {});
    auto failure = std::exchange(_failure, {});
    if (earned) {
        if (success) success();
    } else if (failure) {
        failure();
    }
}

RecordingServices::RecordingServices() {
    Services::SetAnalytics(analytics);
    Services::SetAppEvents(appEvents);
    Services::SetAds(ads);
}

RecordingServices::~RecordingServices() {
    Services::Reset();
}

}  // namespace hideout::test
