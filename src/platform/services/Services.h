#pragma once

#include <memory>

#include "platform/services/AdMediation.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppEventLogger.h"
#include "platform/services/NotificationService.h"

namespace hideout {

/// The platform services the game talks to. The app installs its backends at start-up,
/// tests install recording ones; with none installed a service quietly does nothing (the
/// rewarded video then fails at once, as with no video ready; no notification can be made).
class Services {
public:
    static AnalyticsService& Analytics();
    static AppEventLogger& AppEvents();
    static AdMediation& Ads();
    static NotificationService& Notifications();

    static void SetAnalytics(std::shared_ptr<AnalyticsService> service);
    static void SetAppEvents(std::shared_ptr<AppEventLogger> logger);
    static void SetAds(std::shared_ptr<AdMediation> ads);
    static void SetNotifications(std::shared_ptr<NotificationService> service);
    /// Back to the quiet stand-ins.
    static void Reset();
};

}  // namespace hideout
