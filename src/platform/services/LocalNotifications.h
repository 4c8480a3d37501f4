#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hideout {

class Engine;

/// The local-notification service of the game's own. Channels and scheduled notifications
/// live in tables of their own in the preference store's database file, written as durably
/// as the preferences (WAL, synchronous FULL, each change committed before the call returns).
/// The game delivers what is due itself (see Attach); each notification is marked delivered
/// before it is shown, so none is ever shown twice, even by a run that crashes meanwhile.
///
/// A notification whose reschedule flag is off does not outlive the run that scheduled it:
/// the next open drops it if it was not delivered. A database that cannot be opened makes a
/// service that creates no notification (the game plays on and tries again next run); one
/// that fails a write is said in one log line. Main thread only.
class LocalNotifications final : public NotificationService {
public:
    /// Shows one due notification; false when nobody could see it (it stays due).
    using Show = std::function<bool(const ScheduledNotification&)>;
    /// Seconds of real time between two looks for due notifications while the game runs.
    static constexpr double kCheckInterval = 30.0;

    /// Opens the notification tables in `dir`'s preference database, creating them if needed.
    /// Never null: on a problem `error` says why and the service makes no notification.
    static std::unique_ptr<LocalNotifications> Open(const std::filesystem::path& dir,
                                                    std::string& error);
    /// Opens the tables of `dir`'s preference database without writing to it, for a listing;
    /// a missing file reads as no notifications. Null, with `error` saying why, when the file
    /// cannot be read.
    static std::unique_ptr<LocalNotifications> OpenForReading(const std::filesystem::path& dir,
                                                              std::string& error);
    /// A service whose records live as long as the object.
    static std::unique_ptr<LocalNotifications> OpenInMemory();
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    void CancelAllScheduledNotifications() override;
    std::optional<GameNotification> CreateNotification() override;
    std::optional<PendingNotification> ScheduleNotification(
        const GameNotification& notification) override;
    void SetReschedule(std::int64_t id, bool reschedule) override;

    /// Drops the undelivered notifications whose reschedule flag is off: they were meant for
    /// the run that made them. For the start of a run.
    void DropUnrescheduled();

    /// The registered channels, by id.
    std::vector<NotificationChannel> Channels() const;
    /// Notifications not yet delivered, soonest first (then in the order scheduled).
    std::vector<ScheduledNotification> Scheduled() const;
    /// Marks and shows, soonest first, every notification due at `now`; stops at the first
    /// that `show` cannot show. Returns how many were shown.
    int DeliverDue(const LocalDateTime& now, const Show& show);

    /// Delivers what is due at the first frame of `engine` and then every kCheckInterval of
    /// real time, for as long as `service` lives.
    static void Attach(Engine& engine, const std::shared_ptr<LocalNotifications>& service,
                       Show show);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };

    LocalNotifications() = default;
    bool Connect(const char* file, int flags, std::string& error);
    bool Run(const char* what, sqlite3_stmt* statement);
    void Warn(const std::string& what);

    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    std::string _path;
    bool _warned = false;
};

}  // namespace hideout
