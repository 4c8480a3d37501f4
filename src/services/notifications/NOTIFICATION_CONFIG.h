/*
 * Holds compile-time strings that NotificationManager takes over as its own constants: the channel
 * texts go to the service at Awake, the icon names with each reminder.
 */
#pragma once

#include <string_view>

namespace hideout {

/// The notification channels' ids, names and descriptions, and the icon names.
struct NOTIFICATION_CONFIG {
    // Also the group a notification gets when it is sent with an empty channel id.
    static constexpr std::string_view mainChannel = "main_channel";
    static constexpr std::string_view mainChannelName = "Default Game Channel";
    static constexpr std::string_view mainChannelDescription = "Generic notifications";
    static constexpr std::string_view reminderChannel = "reminder_channel";
    static constexpr std::string_view reminderChannelName = "Reminder Channel";
    static constexpr std::string_view reminderChannelDescription = "Reminder notifications";
    static constexpr std::string_view smallNotificationName = "icon_small_notificator_icon";
    static constexpr std::string_view largeNotificationName = "icon_large_notificator_icon";
};

}  // namespace hideout
