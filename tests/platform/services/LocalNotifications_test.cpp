/*
 * Exercises the notification store against real SQLite files in a temporary directory, mostly by
 * closing and reopening a service to imitate successive runs of the game. The fixture first
 * creates the preference database, then tests schedule entries, pass a fixed "now" and a show
 * callback to DeliverDue, and read back what is still scheduled. A second raw SQLite connection
 * plays another program that locks, edits or replaces the tables. The last test needs no store and
 * checks the calendar arithmetic and parsing that delivery times rest on.
 */
#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

// Seconds are fixed at 0 and the time defaults to 20:15, so tests that differ only by day can
// leave the clock out.
LocalDateTime At(int year, int month, int day, int hour = 20, int minute = 15) {
    return {year, month, day, hour, minute, 0};
}

// Leaves the badge number unset, which the round-trip test relies on when it expects none to come
// back.
GameNotification Note(const std::string& body, const LocalDateTime& when) {
    GameNotification n;
    n.title = "Hideout";
    n.body = body;
    n.group = "main_channel";
    n.deliveryTime = when;
    n.smallIcon = "small";
    n.largeIcon = "large";
    return n;
}

// Keeps the order Scheduled() returns, so comparing the result with a list checks order as well as
// content.
std::vector<std::string> Bodies(const LocalNotifications& service) {
    std::vector<std::string> bodies;
    for (const auto& entry : service.Scheduled()) bodies.push_back(entry.notification.body);
    return bodies;
}

// A data directory whose preference database exists, as the game's start leaves it.
class NotificationStore : public ::testing::Test {
protected:
    // Runs before each test body, so the database file already exists when LocalNotifications
    // opens. A constructor cannot use ASSERT_TRUE, which returns from the function, hence
    // EXPECT_TRUE.
    NotificationStore() {
        std::string error;
        prefs = PrefsStore::Open(dir, error);
        EXPECT_TRUE(prefs) << error;
    }

    // For openings that must succeed: any error text fails the test. Tests that expect a failure
    // call LocalNotifications::Open themselves.
    std::unique_ptr<LocalNotifications> Open() {
        std::string error;
        auto service = LocalNotifications::Open(dir, error);
        EXPECT_EQ(error, "");
        return service;
    }
    // ASSERT_TRUE guards the dereference below it, but on failure it leaves only this helper; the
    // calling test carries on.
    void Schedule(LocalNotifications& service, const GameNotification& n, bool reschedule = true) {
        auto pending = service.ScheduleNotification(n);
        ASSERT_TRUE(pending);
        pending->SetReschedule(reschedule);
    }

    // Declaration order matters here: dir is initialised from temp, and because members are
    // destroyed in reverse, prefs closes its database before temp goes.
    LogCapture log;
    TempDir temp{"hideout-notifications"};
    const fs::path dir = temp.Path();
    std::unique_ptr<PrefsStore> prefs;
};

TEST_F(NotificationStore, BodiesAndChannelsComeBackByteForByteFromTheFile) {
    // Covers a typographic and a plain apostrophe, control characters, two- and four-byte UTF-8
    // sequences and an empty body.
    const std::vector<std::string> bodies{"Let\u2019s catch me if u can", "Let's try",
                                          "tab\there\nand a line", "caf\xc3\xa9 \xf0\x9f\x98\x80",
                                          ""};
    {
        auto service = Open();
        NotificationChannel channel;
        channel.id = "main_channel";
        channel.name = "Default Game Channel";
        channel.showsBadge = true;
        channel.style = NotificationStyle::Popup;
        channel.privacy = NotificationPrivacy::Secret;
        channel.vibrationPattern = std::vector<std::int32_t>{100, 200};
        service->Initialize({channel});
        service->Initialize({channel});  // every run registers them again
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Body i falls on 1 January plus i days, so the five run from the 1st to the 5th and
            // insertion order agrees with delivery order.
            Schedule(*service, Note(bodies[i], At(2030, 1, 1 + static_cast<int>(i))));
        }
    }
    auto reopened = Open();
    EXPECT_EQ(Bodies(*reopened), bodies);
    const auto channels = reopened->Channels();
    // One channel after two registrations shows that the same id replaces its row instead of
    // adding another.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Game Channel");
    EXPECT_TRUE(channels[0].showsBadge);
    EXPECT_EQ(channels[0].style, NotificationStyle::Popup);
    EXPECT_EQ(channels[0].privacy, NotificationPrivacy::Secret);
    EXPECT_EQ(channels[0].vibrationPattern, (std::vector<std::int32_t>{100, 200}));
    const auto first = reopened->Scheduled().front();
    EXPECT_EQ(first.notification.deliveryTime, At(2030, 1, 1));
    EXPECT_EQ(first.notification.smallIcon, "small");
    EXPECT_TRUE(first.reschedule);
    EXPECT_FALSE(first.notification.badgeNumber);
}

TEST_F(NotificationStore, ADueNotificationIsShownOnceEvenAcrossRuns) {
    {
        auto service = Open();
        Schedule(*service, Note("later", At(2030, 1, 3)));
        // Scheduled out of time order on purpose. With "now" at 2 January 09:00, "due" (1 January
        // 20:15) and "due too" (2 January 08:00) have passed, while "later" (3 January) has not.
        Schedule(*service, Note("due", At(2030, 1, 1)));
        Schedule(*service, Note("due too", At(2030, 1, 2, 8, 0)));
    }
    std::vector<std::string> shown;
    auto show = [&](const ScheduledNotification& entry) {
        // The callback is handed an entry already flagged as delivered, although the flag lasts
        // only if the callback returns true.
        EXPECT_TRUE(entry.delivered);
        shown.push_back(entry.notification.body);
        return true;
    };
    auto service = Open();
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 2, 9, 0), show), 2);
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 2, 9, 0), show), 0);
    // A second service on the same file finds nothing due, so the marks were written to the
    // database and not just held by the first service.
    EXPECT_EQ(Open()->DeliverDue(At(2030, 1, 2, 9, 0), show), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"due", "due too"}));
    EXPECT_EQ(Bodies(*service), std::vector<std::string>{"later"});
    // Delivered ones are history, not plans: cancelling leaves them marked, never re-shown.
    service->CancelAllScheduledNotifications();
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(NotificationStore, OneNobodyCouldSeeStaysDue) {
    auto service = Open();
    Schedule(*service, Note("due", At(2030, 1, 1)));
    // A callback returning false means nobody saw the notification: it is not counted, and the
    // reopened store still lists it.
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 5), [](const auto&) { return false; }), 0);
    EXPECT_EQ(Bodies(*Open()), std::vector<std::string>{"due"});
}

TEST_F(NotificationStore, OnesWithoutTheRescheduleFlagDoNotOutliveTheirRun) {
    auto service = Open();
    Schedule(*service, Note("kept", At(2030, 1, 1)), true);
    Schedule(*service, Note("this run only", At(2030, 1, 1)), false);
    EXPECT_EQ(Bodies(*service).size(), 2u);
    // Closing the service ends the first run, so what follows sees only what reached the file.
    service.reset();
    auto next = Open();
    next->DropUnrescheduled();
    EXPECT_EQ(Bodies(*next), std::vector<std::string>{"kept"});
}

TEST_F(NotificationStore, ListingReadsWithoutWritingAndRefusesAFileThatIsNoStore) {
    // Closes the fixture's database before its directory is deleted.
    prefs.reset();
    std::string error;
    fs::remove_all(dir);
    // A missing directory counts as an empty store, not an error, and reading must not create it.
    auto none = LocalNotifications::OpenForReading(dir, error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->Scheduled().empty());
    EXPECT_FALSE(fs::exists(dir)) << "listing made the data directory";

    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store is opened.
    std::ofstream(dir / PrefsStore::kFileName) << "not a database at all, just some text";
    EXPECT_FALSE(LocalNotifications::OpenForReading(dir, error));
    EXPECT_NE(error.find("cannot read the notifications"), std::string::npos) << error;
    // Nothing moved or rewritten: the player's file is as it was.
    std::ifstream in(dir / PrefsStore::kFileName);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "not a database at all, just some text");
}

TEST_F(NotificationStore, AStoreThatCannotBeUsedSaysSoAndMakesNoNotification) {
    prefs.reset();
    fs::remove_all(dir);
    std::string error;
    // A failed Open still returns an object, so callers need no null check; its methods simply
    // yield nothing.
    auto service = LocalNotifications::Open(dir, error);
    EXPECT_NE(error.find("notifications not scheduled"), std::string::npos) << error;
    EXPECT_FALSE(service->CreateNotification());
    EXPECT_FALSE(service->ScheduleNotification(Note("lost", At(2030, 1, 1))));
    service->Initialize({NotificationChannel{}});
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_FALSE(fs::exists(dir)) << "made a database the preference store did not";
}

// Another program's connection to the same file, as a second copy of the game or a sqlite3
// shell would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &_db); }
    ~OtherConnection() { sqlite3_close_v2(_db); }
    // No busy timeout is set on this connection, so a statement that meets another lock fails at
    // once and the test reports it.
    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* _db = nullptr;
};

TEST_F(NotificationStore, UnderAWriteLockADueOneIsShownOnceAndMarkedWhenTheLockGoes) {
    auto service = Open();
    Schedule(*service, Note("due", At(2030, 1, 1)));
    int shown = 0;
    // Counts the call and returns true in one expression, since the count is at least 1 after the
    // increment.
    auto show = [&](const ScheduledNotification&) { return ++shown > 0; };
    OtherConnection other(dir / PrefsStore::kFileName);
    // BEGIN IMMEDIATE takes the write lock but still lets others read: the service can find the
    // due row but cannot mark it.
    other.Exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('held', 1)");
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 5), show), 1);
    // The row is still unmarked in the file, so the service itself has to remember that it showed
    // this one.
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 5), show), 0) << "shown again while unmarked";
    EXPECT_EQ(log.Count("marking a notification delivered"), 1);
    EXPECT_EQ(Bodies(*Open()), std::vector<std::string>{"due"}) << "marked under the lock?";
    other.Exec("COMMIT");
    // With the lock gone, this look shows nothing but gets the held mark written, which the fresh
    // connection below confirms.
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 5), show), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Open()->Scheduled().empty()) << "the held mark was never written";
}

// Another program holding the save for a second, longer than anything in a frame
// may wait: opening reports the lock at once instead of holding up the start until it goes.
TEST_F(NotificationStore, OpeningGivesUpOnALockHeldLongerThanPlayMayWait) {
    // Leaves the lock holder and the opening under test as the only users of the file.
    prefs.reset();
    const fs::path file = dir / PrefsStore::kFileName;
    const struct {
        const char* what;
        std::function<std::string()> open;
    } cases[] = {
        {"the store",
         [&] {
             std::string error;
             EXPECT_FALSE(PrefsStore::Open(dir, error));
             return error;
         }},
        {"the notifications",
         [&] {
             std::string error;
             EXPECT_FALSE(LocalNotifications::Open(dir, error)->CreateNotification());
             return error;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::promise<void> locked;
        std::thread holder([&] {
            OtherConnection other(file);
            // Exclusive locking mode keeps the file lock after a commit, so the first write
            // secures it and the second BEGIN holds it. OR REPLACE is needed because both cases
            // write the same key.
            other.Exec(
                "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                " INSERT OR REPLACE INTO prefs VALUES('held', 1); COMMIT; BEGIN EXCLUSIVE");
            // Signalled only once the lock is held; otherwise the opening could win the race and
            // succeed. The lock goes when the connection is destroyed after the sleep.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        });
        locked.get_future().wait();
        const std::string error = c.open();
        // Joining before the next case ensures the previous lock is gone.
        holder.join();
        EXPECT_NE(error.find("database is locked"), std::string::npos) << error;
    }
}

TEST_F(NotificationStore, OneLookReadsABoundedNumberAndTheRestComeNextTime) {
    auto service = LocalNotifications::OpenInMemory();
    // Five more than one look takes, so the first look delivers kDuePerLook and the second the
    // remaining 5.
    const int scheduled = LocalNotifications::kDuePerLook + 5;
    for (int i = 0; i < scheduled; ++i) Schedule(*service, Note(std::to_string(i), At(2030, 1, 1)));
    Schedule(*service, Note("not yet", At(2030, 2, 1)));
    auto show = [](const ScheduledNotification&) { return true; };
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 5), show), LocalNotifications::kDuePerLook);
    EXPECT_EQ(service->DeliverDue(At(2030, 1, 5), show), 5);
    EXPECT_EQ(Bodies(*service), std::vector<std::string>{"not yet"});
}

TEST_F(NotificationStore, ATimeThatIsNoTimeIsSaidOnceAndCrowdsOutNoDueOne) {
    auto service = Open();
    // Written through raw SQL to put an impossible date in the table: 2023 was not a leap year, so
    // it had no 29 February.
    OtherConnection(dir / PrefsStore::kFileName)
        .Exec(
            "INSERT INTO notifications(channel, title, body, delivery, small_icon, large_icon)"
            " VALUES('main_channel', 'Hideout', 'hand-edited', '2023-02-29T10:00:00', '', '')");
    Schedule(*service, Note("due", At(2030, 1, 1)));
    std::vector<std::string> shown;
    auto show = [&](const ScheduledNotification& entry) {
        shown.push_back(entry.notification.body);
        return true;
    };
    // Three looks meet the bad row, yet the log must mention it once and the valid notification
    // must still be shown.
    for (int look = 0; look < 3; ++look) service->DeliverDue(At(2030, 1, 5), show);
    EXPECT_EQ(shown, std::vector<std::string>{"due"});
    EXPECT_EQ(log.Count("ignoring notification"), 1);
}

TEST_F(NotificationStore, AMissingOrForeignTableIsMadeAnewAndSaysWhyKeepingTheForeignOne) {
    struct Case {
        const char* what;
        const char* change;
        const char* problem;
    };
    const std::vector<Case> cases{
        {"dropped", "DROP TABLE notifications", "the notifications table was missing"},
        {"foreign",
         "DROP TABLE notifications; CREATE TABLE notifications(id INTEGER, body TEXT);"
         " INSERT INTO notifications VALUES(7, 'theirs')",
         "is not the game's (it has no column 'channel'); kept it as table "
         "'notifications_aside'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto first = Open();
            EXPECT_NE(first->tableProblem(), "") << "a new file has no table yet either";
            Schedule(*first, Note("due", At(2030, 1, 1)));
        }
        EXPECT_EQ(Open()->tableProblem(), "");
        OtherConnection(dir / PrefsStore::kFileName).Exec(c.change);
        std::string error;
        if (std::string(c.what) == "foreign") {
            // Opening for reading refuses a foreign table, while the normal opening below moves it
            // aside and makes a new one.
            EXPECT_FALSE(LocalNotifications::OpenForReading(dir, error));
            EXPECT_NE(error.find("is not the game's"), std::string::npos) << error;
        }
        auto reopened = Open();
        EXPECT_NE(reopened->tableProblem().find(c.problem), std::string::npos)
            << reopened->tableProblem();
        EXPECT_TRUE(reopened->Scheduled().empty());
        Schedule(*reopened, Note("again", At(2030, 1, 1)));
        EXPECT_EQ(Bodies(*Open()), std::vector<std::string>{"again"});
        // Removes both tables so the next case again starts without one, as the check on its first
        // opening expects. IF EXISTS covers the case that sets nothing aside.
        OtherConnection(dir / PrefsStore::kFileName)
            .Exec("DROP TABLE IF EXISTS notifications_aside; DROP TABLE notifications");
    }
}

TEST(LocalDateTimeTest, AddsCalendarDaysAndReadsOnlyRealTimes) {
    struct Case {
        LocalDateTime from;
        int days;
        LocalDateTime to;
    };
    // Leap rules at the edges: 2024 and 2000 have a 29 February, 2100 does not because it divides
    // by 100 but not by 400. 26 December plus 12 days is 5 to the month's end and 7 into January.
    const std::vector<Case> cases{
        {At(2024, 2, 28), 1, At(2024, 2, 29)}, {At(2023, 2, 28), 1, At(2023, 3, 1)},
        {At(2026, 12, 31), 1, At(2027, 1, 1)}, {At(2026, 12, 26), 12, At(2027, 1, 7)},
        {At(2100, 2, 28), 1, At(2100, 3, 1)},  {At(2000, 3, 1), -1, At(2000, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " + " + std::to_string(c.days));
        EXPECT_EQ(c.from.AddDays(c.days), c.to);
        EXPECT_EQ(LocalDateTime::Parse(c.to.ToString()), c.to);
    }
    // Each string breaks one thing: day, month, separator, hour, missing seconds, a leading sign,
    // or no text at all.
    for (const char* bad : {"2023-02-29T10:00:00", "2024-13-01T10:00:00", "2024-01-01 10:00:00",
                            "2024-01-01T24:00:00", "2024-01-01T10:00", "+024-01-01T10:00:00", ""}) {
        EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace hideout::test
