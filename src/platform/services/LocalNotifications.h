#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hideout {

class Engine;
class NotificationDelivery;

/// The local-notification service of the game's own. Channels and scheduled notifications
/// live in tables of their own in the preference store's database file, written as durably
/// as the preferences (WAL, synchronous FULL, each change committed before the call returns).
/// The game delivers what is due itself (see Attach); each notification is marked delivered
/// once it has been shown, so none is lost: a run that crashes in between shows it again at
/// the next start, and one whose mark finds the store locked remembers it and marks it later.
///
/// A notification whose reschedule flag is off does not outlive the run that scheduled it:
/// the next open drops it if it was not delivered. A database that cannot be opened makes a
/// service that creates no notification (the game plays on and tries again next run); one
/// that fails a write is said in one log line. After opening, no call waits longer for
/// another program's lock than the store does during play. Main thread only.
class LocalNotifications final : public NotificationService {
public:
    /// Shows one due notification; false when nobody could see it (it stays due).
    using Show = std::function<bool(const ScheduledNotification&)>;
    /// Seconds of real time between two looks for due notifications while the game runs.
    static constexpr double kCheckInterval = 30.0;
    /// Due notifications one look reads at most; the rest wait for the next look.
    static constexpr int kDuePerLook = 50;

    /// Opens the notification tables in `dir`'s preference database, creating them if needed
    /// (a notifications table that is not ours is kept aside under a new name first; see
    /// tableProblem). Never null: on a problem `error` says why and the service makes no
    /// notification.
    static std::unique_ptr<LocalNotifications> Open(const std::filesystem::path& dir,
                                                    std::string& error);
    /// Opens the tables of `dir`'s preference database without writing to it, for a listing;
    /// a missing file reads as no notifications. Null, with `error` saying why, when the file
    /// cannot be read or its notifications table is not ours.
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
    /// Why Open made the notifications table anew: it was missing, or not ours and kept
    /// aside. Empty when the table was there. Whatever it held is not scheduled any more.
    const std::string& tableProblem() const { return _tableProblem; }

    /// Shows and then marks, soonest first, up to kDuePerLook notifications due at `now`;
    /// stops at the first that `show` cannot show. Returns how many were shown.
    int DeliverDue(const LocalDateTime& now, const Show& show);
    /// Up to kDuePerLook notifications due at `now`, soonest first, leaving out those shown
    /// already; none when the store cannot be read now (said once).
    std::vector<ScheduledNotification> Due(const LocalDateTime& now);
    /// Records that `entry` has been shown. A mark the store does not take now is kept in
    /// memory, so the notification is not shown again, and written by a later call.
    void Delivered(const ScheduledNotification& entry);

    /// Delivers what is due through `delivery` at the first frame of `engine` and then every
    /// kCheckInterval of real time, for as long as `service` lives: one notification at a
    /// time, without ever waiting for it within a frame.
    static void Attach(Engine& engine, const std::shared_ptr<LocalNotifications>& service,
                       std::shared_ptr<NotificationDelivery> delivery);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };

    LocalNotifications() = default;
    bool Connect(const char* file, int flags, std::string& error);
    bool CheckTable(const char* file, bool keepAside, std::string& error);
    void WriteMarks();
    bool Run(const char* what, sqlite3_stmt* statement);
    void Warn(const std::string& what);

    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    std::string _path;
    std::string _tableProblem;
    // Shown this run, but the store did not take their mark yet.
    std::set<std::int64_t> _unmarked;
    // Due by the text of their time, which is not a time; said once each.
    std::set<std::int64_t> _ignored;
    bool _warned = false;
};

}  // namespace hideout
