#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/services/NotificationService.h"
#include "services/notifications/NOTIFICATION_CONFIG.h"

namespace hideout {

/// One first-run reminder: how many days after the first run, and what it says.
struct Reminder {
    int days;
    std::string_view body;
};

/// Sets up the notification channels on every run and, on the first run only, schedules
/// five reminders over the next twelve days.
///
/// A run stopped after scheduling but before the flag is stored leaves the flag unset, so
/// the next run schedules again; it cancels what is scheduled first, so the second attempt
/// replaces the first instead of adding to it. The flag is stored only once all five are
/// scheduled, so a service that could not keep them is asked again next run.
class NotificationManager : public Component {
public:
    static constexpr std::string_view mainChannel = NOTIFICATION_CONFIG::mainChannel;
    static constexpr std::string_view mainChannelName = NOTIFICATION_CONFIG::mainChannelName;
    static constexpr std::string_view mainChannelDescription =
        NOTIFICATION_CONFIG::mainChannelDescription;
    static constexpr std::string_view reminderChannel = NOTIFICATION_CONFIG::reminderChannel;
    static constexpr std::string_view reminderChannelName =
        NOTIFICATION_CONFIG::reminderChannelName;
    static constexpr std::string_view reminderChannelDescription =
        NOTIFICATION_CONFIG::reminderChannelDescription;
    static constexpr std::string_view smallNotificationName =
        NOTIFICATION_CONFIG::smallNotificationName;
    static constexpr std::string_view largeNotificationName =
        NOTIFICATION_CONFIG::largeNotificationName;

    /// The first-run reminders, in the order they are scheduled.
    static constexpr std::array<Reminder, 5> kReminders{{
        {1, "Let\u2019s catch me if u can"},
        {3, "Take advantage of the room layout to help evade the killer"},
        {6, "Let's try to decipher the meaning of cubes"},
        {9, "Hide carefully, don't let him find you"},
        {12, "Notice the triangle blocks !!!"},
    }};

    /// The local-notification service; empty: the one installed in Services.
    NotificationService* manager = nullptr;
    /// The local wall clock; a test sets a fixed one.
    std::function<LocalDateTime()> now = LocalDateTime::Now;

    /// Creates both channels.
    void Awake() override;
    /// Schedules the reminders on the first run.
    void Start() override;

private:
    NotificationService& Service() const;
    void InitNotificationChannel();
    void CreatMainNotification();
    // False when the service made or kept nothing.
    bool SendNotification(const std::string& title, const std::string& body,
                          const LocalDateTime& deliveryTime, std::optional<int> badgeNumber,
                          bool reschedule, std::string_view channelId, std::string_view smallIcon,
                          std::string_view largeIcon);
};

}  // namespace hideout
