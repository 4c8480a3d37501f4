#include "services/notifications/NotificationManager.h"

#include "economy/DataManager.h"
#include "platform/app/Application.h"
#include "platform/services/Services.h"

namespace hideout {

namespace {

NotificationChannel Channel(std::string_view id, std::string_view name,
                            std::string_view description) {
    NotificationChannel channel;
    channel.id = id;
    channel.name = name;
    channel.description = description;
    channel.showsBadge = true;
    channel.showsLights = false;
    channel.vibrates = true;
    channel.highPriority = false;
    channel.style = NotificationStyle::Popup;
    channel.privacy = NotificationPrivacy::Public;
    return channel;
}

}  // namespace

void NotificationManager::Awake() {
    Component::Awake();
    InitNotificationChannel();
}

void NotificationManager::Start() {
    Component::Start();
    CreatMainNotification();
}

NotificationService& NotificationManager::Service() const {
    return manager ? *manager : Services::Notifications();
}

void NotificationManager::InitNotificationChannel() {
    Service().Initialize({
        Channel(mainChannel, mainChannelName, mainChannelDescription),
        Channel(reminderChannel, reminderChannelName, reminderChannelDescription),
    });
}

void NotificationManager::CreatMainNotification() {
    const std::string title = Application::productName();
    DataManager* data = DataManager::Instance();
    // With nowhere to remember that they went out, the reminders would go out every run.
    if (!data || !data->globalData) return;
    if (data->globalData->IsSetupNotification()) return;

    // Clearing first is what makes a second attempt, after a run that stopped before the
    // flag below was stored, replace the first one's reminders instead of doubling them.
    Service().CancelAllScheduledNotifications();
    const LocalDateTime today = now();
    bool allScheduled = true;
    for (const Reminder& reminder : kReminders) {
        allScheduled &= SendNotification(title, std::string(reminder.body),
                                         today.AddDays(reminder.days), std::nullopt, true,
                                         mainChannel, smallNotificationName, largeNotificationName);
    }
    // A service that could not keep them gets another try next run, not a flag saying done.
    if (allScheduled) data->globalData->SetIsSetupNotification(true);
}

bool NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           const LocalDateTime& deliveryTime,
                                           std::optional<int> badgeNumber, bool reschedule,
                                           std::string_view channelId, std::string_view smallIcon,
                                           std::string_view largeIcon) {
    NotificationService& service = Service();
    std::optional<GameNotification> notification = service.CreateNotification();
    if (!notification) return false;
    notification->title = title;
    notification->body = body;
    notification->group = channelId.empty() ? std::string(mainChannel) : std::string(channelId);
    notification->deliveryTime = deliveryTime;
    notification->smallIcon = smallIcon;
    notification->largeIcon = largeIcon;
    if (badgeNumber) notification->badgeNumber = *badgeNumber;
    std::optional<PendingNotification> pending = service.ScheduleNotification(*notification);
    if (!pending) return false;
    pending->SetReschedule(reschedule);
    return true;
}

}  // namespace hideout
