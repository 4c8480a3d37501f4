#include "platform/services/Services.h"

namespace hideout {

namespace {
// Quiet stand-ins: a game with no services installed still runs, with nothing reported and
// no ads, and every rewarded video failing at once — the one outcome its callers handle
// without a service.
class QuietAnalytics final : public AnalyticsService {
public:
    void CheckAndFixDependencies(std::function<void(int)>) override {}
    void RequestInstanceId(std::function<void(bool, const std::string&)>) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

class QuietAppEvents final : public AppEventLogger {
public:
    bool IsInitialized() const override { return false; }
    // Neither callback is kept or run, so a caller must not wait on one to go on.
    void Initialize(std::function<void()>, std::function<void(bool)>) override {}
    void ActivateApp() override {}
    void LogAppEvent(const std::string&, std::optional<float>, const AppEventParams&) override {}
};

class QuietAds final : public AdMediation {
public:
    void SetBannerBackgroundColor(const Vector4&) override {}
    void Setup() override {}
    void LoadRewardedVideo() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(const std::string&, std::function<void()>) override {}
    void ShowRewardedVideo(std::function<void()>, std::function<void()> failure,
                           const std::string&) override {
        // Runs before ShowRewardedVideo returns, so the caller must be ready for it by then. The
        // test matters because calling an empty std::function throws.
        if (failure) failure();
    }
    void ReportCompletedPlay() override {}
};

class QuietNotifications final : public NotificationService {
public:
    void Initialize(const std::vector<NotificationChannel>&) override {}
    void CancelAllScheduledNotifications() override {}
    std::optional<GameNotification> CreateNotification() override { return std::nullopt; }
    std::optional<PendingNotification> ScheduleNotification(const GameNotification&) override {
        return std::nullopt;
    }
    void SetReschedule(std::int64_t, bool) override {}
};

struct Installed {
    std::shared_ptr<AnalyticsService> analytics = std::make_shared<QuietAnalytics>();
    std::shared_ptr<AppEventLogger> appEvents = std::make_shared<QuietAppEvents>();
    std::shared_ptr<AdMediation> ads = std::make_shared<QuietAds>();
    std::shared_ptr<NotificationService> notifications = std::make_shared<QuietNotifications>();
};

// Built on the first call, so code running during static initialisation can already use it.
Installed& State() {
    static Installed installed;
    return installed;
}
}  // namespace

// The reference holds no share: it is good only while something still owns the backend, which a
// later setter or Reset may end.
AnalyticsService& Services::Analytics() {
    return *State().analytics;
}
AppEventLogger& Services::AppEvents() {
    return *State().appEvents;
}
AdMediation& Services::Ads() {
    return *State().ads;
}

NotificationService& Services::Notifications() {
    return *State().notifications;
}

void Services::SetAnalytics(std::shared_ptr<AnalyticsService> service) {
    State().analytics = service ? std::move(service) : std::make_shared<QuietAnalytics>();
}
void Services::SetAppEvents(std::shared_ptr<AppEventLogger> logger) {
    State().appEvents = logger ? std::move(logger) : std::make_shared<QuietAppEvents>();
}
void Services::SetAds(std::shared_ptr<AdMediation> ads) {
    State().ads = ads ? std::move(ads) : std::make_shared<QuietAds>();
}
void Services::SetNotifications(std::shared_ptr<NotificationService> service) {
    // A PendingNotification points at its service without owning it, so handles from the replaced
    // one must not outlive it.
    State().notifications = service ? std::move(service) : std::make_shared<QuietNotifications>();
}
void Services::Reset() {
    State() = Installed{};
}

}  // namespace hideout
