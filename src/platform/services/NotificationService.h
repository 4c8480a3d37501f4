#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/LocalDateTime.h"

namespace hideout {

/// How a channel's notifications show.
enum class NotificationStyle : std::int32_t { None = 0, NoSound = 2, Default = 3, Popup = 4 };
/// How much of a channel's notifications shows on a locked screen.
enum class NotificationPrivacy : std::int32_t { Secret = -1, Private = 0, Public = 1 };

/// A notification channel, as the game registers it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool showsBadge = false;
    bool showsLights = false;
    bool vibrates = false;
    bool highPriority = false;
    NotificationStyle style = NotificationStyle::Default;
    NotificationPrivacy privacy = NotificationPrivacy::Private;
    /// Pulse lengths in milliseconds; none for the device's own.
    std::optional<std::vector<std::int32_t>> vibrationPattern;
};

/// A notification being made, before it is scheduled.
struct GameNotification {
    std::string title;
    std::string body;
    /// The channel it belongs to.
    std::string group;
    /// When it is due, on the local wall clock.
    LocalDateTime deliveryTime;
    std::string smallIcon;
    std::string largeIcon;
    std::optional<std::int32_t> badgeNumber;
};

class NotificationService;

/// A scheduled notification, as the service keeps it.
class PendingNotification {
public:
    PendingNotification(NotificationService& service, std::int64_t id)
        : _service(&service), _id(id) {}
    std::int64_t id() const { return _id; }
    /// Whether it survives the game closing before it is due.
    void SetReschedule(bool reschedule);

private:
    NotificationService* _service;
    std::int64_t _id;
};

/// A scheduled notification, read back.
struct ScheduledNotification {
    std::int64_t id = 0;
    GameNotification notification;
    bool reschedule = false;
    bool delivered = false;
};

/// The local-notification service: channels and notifications scheduled on this machine.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    /// Registers `channels` (replacing any of the same id).
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    /// Forgets every notification not yet delivered.
    virtual void CancelAllScheduledNotifications() = 0;
    /// A blank notification to fill in; none when the service cannot make one.
    virtual std::optional<GameNotification> CreateNotification() = 0;
    /// Schedules `notification`; none when it could not be kept.
    virtual std::optional<PendingNotification> ScheduleNotification(
        const GameNotification& notification) = 0;
    /// Sets the reschedule flag of the scheduled notification `id`.
    virtual void SetReschedule(std::int64_t id, bool reschedule) = 0;
};

inline void PendingNotification::SetReschedule(bool reschedule) {
    _service->SetReschedule(_id, reschedule);
}

}  // namespace hideout
