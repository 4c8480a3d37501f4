/*
 * Keeps notification channels and scheduled notifications in SQLite tables and hands out those
 * that are due. The ways to open a service all pass through one connect step, which checks an
 * existing table before creating anything and leaves no database handle on failure; later
 * statements then come out empty and are treated as failures or as no rows. Delivery goes from the
 * due query to the display and only then to the delivered mark. Marks that could not be written
 * stay in a set that the due query both retries and filters by.
 */
#include "platform/services/LocalNotifications.h"

#include <sqlite3.h>

#include <array>
#include <deque>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SaveDatabase.h"
#include "platform/services/NotificationDelivery.h"

namespace hideout {

namespace {

// Run at each writable open; IF NOT EXISTS leaves a table that is already there as it is, whatever
// its columns. AUTOINCREMENT keeps the id of a deleted row from being given out again, so an id
// still held in _unmarked does not come to name a newer notification.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS notification_channels("
    " id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL,"
    " shows_badge INTEGER NOT NULL, shows_lights INTEGER NOT NULL, vibrates INTEGER NOT NULL,"
    " high_priority INTEGER NOT NULL, style INTEGER NOT NULL, privacy INTEGER NOT NULL,"
    " vibration_pattern TEXT);"
    "CREATE TABLE IF NOT EXISTS notifications("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, title TEXT NOT NULL,"
    " body TEXT NOT NULL, delivery TEXT NOT NULL, small_icon TEXT NOT NULL,"
    " large_icon TEXT NOT NULL, badge INTEGER, reschedule INTEGER NOT NULL DEFAULT 0,"
    " delivered INTEGER NOT NULL DEFAULT 0)";

// The columns the game reads and writes its notifications by.
constexpr std::array<const char*, 10> kColumns{"id",         "channel",    "title",      "body",
                                               "delivery",   "small_icon", "large_icon", "badge",
                                               "reschedule", "delivered"};

// ReadRow reads these columns by position, 0 for id up to 8 for reschedule, so the two must change
// together. The delivered column is not read; callers filter on it in their WHERE clause.
constexpr const char* kSelectColumns =
    "SELECT id, channel, title, body, delivery, small_icon, large_icon, badge, reschedule"
    " FROM notifications";

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// The result is empty both without a database and when the SQL does not compile, for example
// because a table is absent. Callers therefore bind only if there is a statement, and hand an
// empty one to Run, which reports it.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (db) sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries, such as the
// result of ToString(), that are gone before the statement is stepped. Parameter indexes start at
// 1, while the column indexes of Text start at 0.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The text is fetched before its size, because sqlite3_column_bytes then gives the length of the
// UTF-8 form just returned. A NULL column reads as an empty string, so callers that must tell the
// two apart check the column type first.
std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// {0, 250, 100} becomes "0,250,100". An empty pattern becomes an empty string, which is stored as
// text and not as NULL, so it stays distinct from a channel with no pattern.
std::string PatternText(const std::vector<std::int32_t>& pattern) {
    std::string text;
    for (std::int32_t pulse : pattern) {
        if (!text.empty()) text += ',';
        text += std::to_string(pulse);
    }
    return text;
}

// The reverse of PatternText: "0,x,250" gives {0, 250}, since stoi throws on the middle part, as
// it does on a number too large for an int. Empty text gives an empty pattern.
std::vector<std::int32_t> PatternOf(const std::string& text) {
    std::vector<std::int32_t> pattern;
    std::istringstream in(text);
    std::string pulse;
    while (std::getline(in, pulse, ',')) {
        try {
            pattern.push_back(std::stoi(pulse));
        } catch (const std::exception&) {
            // A hand-edited pattern loses its bad pulse, not the channel.
        }
    }
    return pattern;
}

// One row of kSelectColumns; none, with `badTime` saying so, for a time that is not one.
std::optional<ScheduledNotification> ReadRow(sqlite3_stmt* row, std::string& badTime) {
    ScheduledNotification entry;
    entry.id = sqlite3_column_int64(row, 0);
    const std::string delivery = Text(row, 4);
    const std::optional<LocalDateTime> when = LocalDateTime::Parse(delivery);
    if (!when) {
        // Left in the file (it is not ours to guess at), but never shown or listed.
        badTime = "notifications: ignoring notification " + std::to_string(entry.id) +
                  ", its time " + Quote(delivery) + " is not YYYY-MM-DDTHH:MM:SS";
        return std::nullopt;
    }
    entry.notification.group = Text(row, 1);
    entry.notification.title = Text(row, 2);
    entry.notification.body = Text(row, 3);
    entry.notification.deliveryTime = *when;
    entry.notification.smallIcon = Text(row, 5);
    entry.notification.largeIcon = Text(row, 6);
    // sqlite3_column_int would turn NULL into 0, so the type is checked to keep "no badge number"
    // apart from a badge of 0.
    if (sqlite3_column_type(row, 7) != SQLITE_NULL) {
        entry.notification.badgeNumber = sqlite3_column_int(row, 7);
    }
    entry.reschedule = sqlite3_column_int(row, 8) != 0;
    return entry;
}

}  // namespace

// sqlite3_close_v2 puts off the real close until the last statement is finalized, so a Statement
// that outlives the handle is still finalized correctly.
void LocalNotifications::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

std::unique_ptr<LocalNotifications> LocalNotifications::Open(const std::filesystem::path& dir,
                                                             std::string& error) {
    error.clear();
    std::unique_ptr<LocalNotifications> service(new LocalNotifications());
    const std::filesystem::path file = dir / PrefsStore::kFileName;
    // No CREATE: the preference store made the file, and moved a damaged one aside first; a
    // file missing now is a problem to report, not one to paper over.
    if (service->Connect(file.c_str(), SQLITE_OPEN_READWRITE, error)) {
        // Set only once the connection is usable; after a failed open the path stays empty and _db
        // is null.
        service->_path = file.native();
        return service;
    }
    // Without its tables the service makes no notification at all: the game then leaves its
    // first-run flag unset and schedules again next time, instead of scheduling into memory
    // and remembering that it did.
    error = "notifications not scheduled: cannot use " + Quote(file.native()) + ": " + error;
    return service;
}

std::unique_ptr<LocalNotifications> LocalNotifications::OpenForReading(
    const std::filesystem::path& dir, std::string& error) {
    error.clear();
    const std::filesystem::path file = dir / PrefsStore::kFileName;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return OpenInMemory();
    if (std::string why; !IsRegularOrAbsent(file, why)) {
        error = "cannot read the notifications in " + Quote(file.native()) + ": " + why;
        return nullptr;
    }
    std::unique_ptr<LocalNotifications> service(new LocalNotifications());
    // Read-only, Connect creates no tables and renames none. A preference file that has no
    // notifications table still opens: the later SELECT does not compile, and the listing is
    // empty.
    if (!service->Connect(file.c_str(), SQLITE_OPEN_READONLY, error)) {
        error = "cannot read the notifications in " + Quote(file.native()) + ": " + error;
        return nullptr;
    }
    service->_path = file.native();
    return service;
}

// There is no table in a new memory database, so tableProblem() is set here too. If the connection
// fails, the reason is dropped and the service behaves as after a failed Open.
std::unique_ptr<LocalNotifications> LocalNotifications::OpenInMemory() {
    std::unique_ptr<LocalNotifications> service(new LocalNotifications());
    std::string ignored;
    service->Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, ignored);
    return service;
}

// Must run before this run schedules anything: new rows start with reschedule = 0, so a later call
// would delete them as well. Delivered rows are left in the table.
void LocalNotifications::DropUnrescheduled() {
    Statement stale =
        Prepare(_db.get(), "DELETE FROM notifications WHERE reschedule = 0 AND delivered = 0");
    Run("dropping last run's notifications", stale.get());
}

LocalNotifications::~LocalNotifications() = default;

bool LocalNotifications::Connect(const char* file, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    int code = SaveDatabase::Open(file, flags, raw, error);
    // Handed over before the code is looked at, so that a handle left by a failed open is closed
    // by the reset below.
    _db.reset(raw);
    const bool reading = flags & SQLITE_OPEN_READONLY;
    if (code == SQLITE_OK && reading) {
        // Opening is lazy; reading the schema is what finds a file that is not a database.
        code = SaveDatabase::Execute(raw, "SELECT count(*) FROM sqlite_schema", error);
    } else if (code == SQLITE_OK && std::string_view(file) != ":memory:") {
        // Written to, the file is kept as durably as the store keeps it.
        code = SaveDatabase::MakeDurable(raw, error);
    }
    // The check has to come before kSchema. CREATE TABLE IF NOT EXISTS would pass over a table of
    // the same name with other columns, and the later statements would fail on it. Once such a
    // table has been renamed, kSchema makes a fresh one in its place.
    if (code == SQLITE_OK && !CheckTable(file, !reading, error)) {
        _db.reset();
        return false;
    }
    if (code == SQLITE_OK && !reading) code = SaveDatabase::Execute(raw, kSchema, error);
    if (code != SQLITE_OK) {
        _db.reset();
        return false;
    }
    return true;
}

// True means that Connect may go on, not that the table was found: a missing or renamed table also
// returns true, with _tableProblem telling which. Only column names are compared, so extra columns
// are accepted, and the channels table is not checked.
bool LocalNotifications::CheckTable(const char* file, bool keepAside, std::string& error) {
    std::set<std::string> columns;
    Statement info = Prepare(_db.get(), "PRAGMA table_info(notifications)");
    // Starts as an error so that a statement that could not be prepared counts as a failure.
    int code = SQLITE_ERROR;
    while (info && (code = sqlite3_step(info.get())) == SQLITE_ROW) {
        columns.insert(Text(info.get(), 1));
    }
    // Only a listing read to its end is trusted to be complete. If a read error were let through,
    // a good table could seem to lack columns and be moved aside.
    if (code != SQLITE_DONE) {
        error = sqlite3_errmsg(_db.get());
        return false;
    }
    if (columns.empty()) {
        // A new file has none yet either; the caller knows whether reminders were promised.
        _tableProblem = "the notifications table was missing from " + Quote(file);
        return true;
    }
    const char* lacking = nullptr;
    for (const char* column : kColumns) {
        if (!columns.count(column)) {
            lacking = column;
            break;
        }
    }
    if (!lacking) return true;
    const std::string why = "is not the game's (it has no column " + Quote(lacking) + ")";
    if (!keepAside) {
        error = "its notifications table " + why;
        return false;
    }
    const std::string what = "the notifications table in " + Quote(file) + " " + why;
    // Kept, not dropped: it may be a newer build's, or hold what someone wants back.
    std::string aside = "notifications_aside";
    // Looks for a free name: notifications_aside, then notifications_aside_2,
    // notifications_aside_3 and so on. An error also ends the search, and the rename then succeeds
    // or reports the failure.
    for (int n = 2;; ++n) {
        Statement taken = Prepare(_db.get(), "SELECT 1 FROM sqlite_schema WHERE name = ?1");
        if (!taken) break;
        BindText(taken.get(), 1, aside);
        if (sqlite3_step(taken.get()) != SQLITE_ROW) break;
        aside = "notifications_aside_" + std::to_string(n);
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL; it is made only of
    // fixed text and a number.
    const std::string rename = "ALTER TABLE notifications RENAME TO \"" + aside + "\"";
    if (sqlite3_exec(_db.get(), rename.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = what + " and could not be kept aside: " + sqlite3_errmsg(_db.get());
        return false;
    }
    _tableProblem = what + "; kept it as table " + Quote(aside);
    return true;
}

// One step is enough for the INSERT, UPDATE and DELETE statements passed here; outside a
// transaction, each is committed by the time it returns SQLITE_DONE. A change that matches no row
// is a success too.
bool LocalNotifications::Run(const char* what, sqlite3_stmt* statement) {
    if (!statement) {
        Warn(std::string(what) + ": " + (_db ? sqlite3_errmsg(_db.get()) : "no database"));
        return false;
    }
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
        Warn(std::string(what) + ": " + sqlite3_errmsg(_db.get()));
        return false;
    }
    return true;
}

// One flag serves all kinds of failure: after the first message, later ones are silent for the
// life of the object. Callers have to go by the result of Run, not by the log.
void LocalNotifications::Warn(const std::string& what) {
    if (_warned) return;
    _warned = true;
    Debug::LogService("notifications: " + what);
}

// Registering a known id overwrites its settings, and of two entries with one id the later wins.
// Channels absent from the list stay in the table. Each channel is written on its own, so one
// failure does not stop the others.
void LocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    for (const NotificationChannel& channel : channels) {
        Statement upsert = Prepare(
            _db.get(),
            "INSERT INTO notification_channels(id, name, description, shows_badge, shows_lights,"
            " vibrates, high_priority, style, privacy, vibration_pattern)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(id) DO UPDATE SET"
            " name = excluded.name, description = excluded.description,"
            " shows_badge = excluded.shows_badge, shows_lights = excluded.shows_lights,"
            " vibrates = excluded.vibrates, high_priority = excluded.high_priority,"
            " style = excluded.style, privacy = excluded.privacy,"
            " vibration_pattern = excluded.vibration_pattern");
        if (upsert) {
            BindText(upsert.get(), 1, channel.id);
            BindText(upsert.get(), 2, channel.name);
            BindText(upsert.get(), 3, channel.description);
            sqlite3_bind_int(upsert.get(), 4, channel.showsBadge);
            sqlite3_bind_int(upsert.get(), 5, channel.showsLights);
            sqlite3_bind_int(upsert.get(), 6, channel.vibrates);
            sqlite3_bind_int(upsert.get(), 7, channel.highPriority);
            // The enums are stored as their numbers, so renumbering them would change what rows
            // already in the file mean.
            sqlite3_bind_int(upsert.get(), 8, static_cast<int>(channel.style));
            sqlite3_bind_int(upsert.get(), 9, static_cast<int>(channel.privacy));
            // Left unbound, the parameter is NULL, and the update then clears a pattern stored
            // earlier.
            if (channel.vibrationPattern) {
                BindText(upsert.get(), 10, PatternText(*channel.vibrationPattern));
            }
        }
        Run("creating a channel", upsert.get());
    }
}

// Unlike DropUnrescheduled, this also removes rows whose reschedule flag is on. If a removed id
// still waits in _unmarked, its UPDATE matches no row, counts as done and leaves the set.
void LocalNotifications::CancelAllScheduledNotifications() {
    Statement cancel = Prepare(_db.get(), "DELETE FROM notifications WHERE delivered = 0");
    Run("cancelling notifications", cancel.get());
}

std::optional<GameNotification> LocalNotifications::CreateNotification() {
    if (!_db) return std::nullopt;
    return GameNotification{};
}

std::optional<PendingNotification> LocalNotifications::ScheduleNotification(
    const GameNotification& notification) {
    Statement insert = Prepare(
        _db.get(),
        "INSERT INTO notifications(channel, title, body, delivery, small_icon, large_icon, badge)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (insert) {
        BindText(insert.get(), 1, notification.group);
        BindText(insert.get(), 2, notification.title);
        BindText(insert.get(), 3, notification.body);
        BindText(insert.get(), 4, notification.deliveryTime.ToString());
        BindText(insert.get(), 5, notification.smallIcon);
        BindText(insert.get(), 6, notification.largeIcon);
        // Without a badge number the parameter stays NULL, which ReadRow turns back into an unset
        // value.
        if (notification.badgeNumber) sqlite3_bind_int(insert.get(), 7, *notification.badgeNumber);
    }
    if (!Run("scheduling a notification", insert.get())) return std::nullopt;
    // The id column is the table's rowid, so this is the id of the row just added. It has to be
    // read before another insert on the same connection.
    return PendingNotification(*this, sqlite3_last_insert_rowid(_db.get()));
}

void LocalNotifications::SetReschedule(std::int64_t id, bool reschedule) {
    Statement update = Prepare(_db.get(), "UPDATE notifications SET reschedule = ?2 WHERE id = ?1");
    if (update) {
        sqlite3_bind_int64(update.get(), 1, id);
        sqlite3_bind_int(update.get(), 2, reschedule);
    }
    Run("setting a notification's reschedule flag", update.get());
}

std::vector<NotificationChannel> LocalNotifications::Channels() const {
    std::vector<NotificationChannel> channels;
    Statement select = Prepare(_db.get(),
                               "SELECT id, name, description, shows_badge, shows_lights, vibrates,"
                               " high_priority, style, privacy, vibration_pattern"
                               " FROM notification_channels ORDER BY id");
    while (select && sqlite3_step(select.get()) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        NotificationChannel channel;
        channel.id = Text(row, 0);
        channel.name = Text(row, 1);
        channel.description = Text(row, 2);
        channel.showsBadge = sqlite3_column_int(row, 3) != 0;
        channel.showsLights = sqlite3_column_int(row, 4) != 0;
        channel.vibrates = sqlite3_column_int(row, 5) != 0;
        channel.highPriority = sqlite3_column_int(row, 6) != 0;
        channel.style = static_cast<NotificationStyle>(sqlite3_column_int(row, 7));
        channel.privacy = static_cast<NotificationPrivacy>(sqlite3_column_int(row, 8));
        // NULL means that no pattern was given; an empty text is a pattern without pulses.
        if (sqlite3_column_type(row, 9) != SQLITE_NULL)
            channel.vibrationPattern = PatternOf(Text(row, 9));
        channels.push_back(std::move(channel));
    }
    return channels;
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() const {
    std::vector<ScheduledNotification> scheduled;
    const std::string sql =
        std::string(kSelectColumns) + " WHERE delivered = 0 ORDER BY delivery, id";
    Statement select = Prepare(_db.get(), sql.c_str());
    while (select && sqlite3_step(select.get()) == SQLITE_ROW) {
        std::string badTime;
        if (auto entry = ReadRow(select.get(), badTime)) {
            scheduled.push_back(std::move(*entry));
        } else {
            // Logged at each listing, since this const method does not record the id in _ignored
            // as Due does.
            Debug::LogService(badTime);
        }
    }
    return scheduled;
}

std::vector<ScheduledNotification> LocalNotifications::Due(const LocalDateTime& now) {
    std::vector<ScheduledNotification> due;
    // Retried first, so that rows whose mark now succeeds drop out of the query below and take up
    // no room in it.
    WriteMarks();
    // Times are written YYYY-MM-DDTHH:MM:SS, so text order is time order and the store finds
    // what is due by its own comparison; the limit keeps a look short however many there are.
    const std::string sql = std::string(kSelectColumns) +
                            " WHERE delivered = 0 AND delivery <= ?1 ORDER BY delivery, id"
                            " LIMIT ?2";
    Statement select = Prepare(_db.get(), sql.c_str());
    if (!select) return due;
    BindText(select.get(), 1, now.ToString());
    // Room for those to be left out, so that they never crowd out the ones to show.
    sqlite3_bind_int64(
        select.get(), 2,
        kDuePerLook + static_cast<sqlite3_int64>(_unmarked.size() + _ignored.size()));
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string badTime;
        auto entry = ReadRow(select.get(), badTime);
        // The query compares text only, so a malformed time that sorts before the current one gets
        // this far.
        if (!entry) {
            // Said once: it would be read again at every look.
            if (_ignored.insert(sqlite3_column_int64(select.get(), 0)).second) {
                Debug::LogService(badTime);
            }
            continue;
        }
        // Already shown, but its row still says delivered = 0 because the mark was not written.
        if (_unmarked.count(entry->id)) continue;
        // With 2 unmarked and 1 ignored id the query may return 53 rows. Some of those ids may no
        // longer be among them, so the limit of 50 is applied again here.
        if (due.size() < static_cast<std::size_t>(kDuePerLook)) due.push_back(std::move(*entry));
    }
    if (code != SQLITE_DONE) {
        // Skipped, said once; the next look tries again.
        Warn(std::string("looking for due notifications: ") + sqlite3_errmsg(_db.get()));
        due.clear();
    }
    return due;
}

// The id goes into the set before the write is tried, so a failed write leaves it there for Due to
// skip. Call this only after the notification was shown; marked earlier, it would be lost if the
// run ended in between.
void LocalNotifications::Delivered(const ScheduledNotification& entry) {
    _unmarked.insert(entry.id);
    WriteMarks();
}

void LocalNotifications::WriteMarks() {
    for (auto id = _unmarked.begin(); id != _unmarked.end();) {
        Statement mark = Prepare(_db.get(), "UPDATE notifications SET delivered = 1 WHERE id = ?1");
        if (mark) sqlite3_bind_int64(mark.get(), 1, *id);
        // Stops at the first failure, since the remaining marks would probably meet the same lock.
        // An id is erased only after its row was updated.
        if (!Run("marking a notification delivered", mark.get())) return;
        id = _unmarked.erase(id);
    }
}

int LocalNotifications::DeliverDue(const LocalDateTime& now, const Show& show) {
    int shown = 0;
    // Due returns a finished list, so no SELECT is open while Delivered writes. With three due and
    // the second not shown, the result is 1 and the last two stay due.
    for (const ScheduledNotification& entry : Due(now)) {
        ScheduledNotification delivered = entry;
        delivered.delivered = true;
        if (!show(delivered)) break;
        Delivered(entry);
        ++shown;
    }
    return shown;
}

void LocalNotifications::Attach(Engine& engine, const std::shared_ptr<LocalNotifications>& service,
                                std::shared_ptr<NotificationDelivery> delivery) {
    // What one look found, the front one offered; the rest wait their turn.
    struct Look {
        std::deque<ScheduledNotification> due;
        double next = 0.0;
    };
    // The hook holds the service weakly, so registering it does not keep the service alive; once
    // the service is gone, the hook does nothing.
    std::weak_ptr<LocalNotifications> weak = service;
    // Shared so that the queue and the time of the next look last from frame to frame; the lambda
    // is not mutable and changes them through the pointer.
    auto look = std::make_shared<Look>();
    engine.AddStageHook(FrameStage::Dispatch, [weak, delivery = std::move(delivery), look] {
        auto live = weak.lock();
        if (!live) return;
        const double now = Time::unscaledTime();
        // While the delivery is busy, the notification on offer is the front of the queue, so that
        // entry must stay in place until the outcome is known. The delivery must not be given
        // offers from elsewhere, because a Shown outcome is credited to this front entry.
        if (delivery->Busy()) {
            switch (delivery->Poll(now)) {
                case NotificationDelivery::Outcome::Waiting:
                    return;
                case NotificationDelivery::Outcome::Shown:
                    // Marked before the pop, because the argument refers to the entry in the
                    // queue. Control then goes on below, so the next entry can be offered in the
                    // same frame.
                    live->Delivered(look->due.front());
                    look->due.pop_front();
                    break;
                case NotificationDelivery::Outcome::NotShown:
                    // Nobody could see it: it and the rest stay due for the next look.
                    look->due.clear();
                    break;
            }
        }
        if (look->due.empty()) {
            if (now < look->next) return;
            // Set before the query, so an empty or failed look also waits its turn. A look at 100
            // s sets 130: a queue emptied at 112 s waits until then, while one emptied at 140 s is
            // followed by a new look in the same frame.
            look->next = now + kCheckInterval;
            for (ScheduledNotification& entry : live->Due(LocalDateTime::Now())) {
                entry.delivered = true;
                look->due.push_back(std::move(entry));
            }
        }
        // Reached only with no offer outstanding. The entry stays in the queue until a later
        // frame's Poll tells what became of it.
        if (!look->due.empty()) delivery->Offer(look->due.front(), now);
    });
}

}  // namespace hideout
