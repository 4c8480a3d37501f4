/*
 * Starts the reminder code several times on one data directory and checks what stays scheduled.
 * Run stands for a start of the game: it opens the store and the notification service on the
 * directory and creates the objects, and EndRun takes them down but leaves the files. The flag
 * Global_Data_IsSetupNotification tells a later run that the reminders are made, so two tests keep
 * it from being saved and count the reminders afterwards.
 */
#include "services/notifications/NotificationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Services.h"
#include "support/HeadlessFixture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

// Late in February, so that the later delivery dates have to cross into March.
const LocalDateTime kFirstRun{2026, 2, 27, 20, 15, 0};

// Each Run is one start of the game on the same data directory: a fresh store and service
// on the files the last run left, and the entry scene's objects.
class NotificationRuns : public HeadlessFixture {
protected:
    // The store and service must be closed while the temporary directory, a member, still exists.
    ~NotificationRuns() override { EndRun(); }

    // killedBeforeTheFlag makes the store's writes fail. With serviceCanKeep false the service is
    // opened but not installed, so the game finds none.
    void Run(bool killedBeforeTheFlag = false, bool serviceCanKeep = true) {
        EndRun();
        std::string error;
        store = PrefsStore::Open(dir, error);
        ASSERT_TRUE(store) << error;
        PlayerPrefs::SetStore(store.get());
        service = LocalNotifications::Open(dir, error);
        ASSERT_EQ(error, "");
        service->DropUnrescheduled();
        // Installed as the game installs it: the channels are made as the component wakes.
        if (serviceCanKeep) Services::SetNotifications(service);
        // The flag's write never reaches the file, as when the run dies right after the
        // reminders were written.
        store->FailWritesForTesting(killedBeforeTheFlag);

        GameObject& data = GameObject::Create("DataManager");
        DataManager& manager = data.AddComponent<DataManager>();
        manager.globalData = &data.AddComponent<GlobalData>();
        GameObject& object = GameObject::Create("NotificationManager");
        NotificationManager& notifications = object.AddComponent<NotificationManager>();
        // Replaced before the Step, so delivery times count from kFirstRun and not from the real
        // clock.
        notifications.now = [] { return kFirstRun; };
        Step();
        objects = {&data, &object};
    }
    void EndRun() {
        for (GameObject* object : objects) Object::Destroy(*object);
        objects.clear();
        // Lets the destruction finish while the store and service are still installed; the global
        // pointers are cleared next and the owners released last.
        Step();
        PlayerPrefs::SetStore(nullptr);
        Services::SetNotifications(nullptr);
        service.reset();
        store.reset();
    }

    // Must stay above dir, which is initialised from it.
    TempDir temp{"hideout-reminders"};
    const fs::path dir = temp.Path();
    std::unique_ptr<PrefsStore> store;
    std::shared_ptr<LocalNotifications> service;
    std::vector<GameObject*> objects;
};

// D+3 would be the 30th of February; with 28 days in that month it becomes the 2nd of March, and
// D+12 the 11th.
TEST_F(NotificationRuns, TheFirstRunSchedulesFiveRemindersAtTheSameTimeOfDay) {
    Run();
    struct Expected {
        LocalDateTime when;
        const char* body;
    };
    // 20:15 on D+1, D+3, D+6, D+9 and D+12, D being the 27th of February of a common year.
    const std::vector<Expected> expected{
        {{2026, 2, 28, 20, 15, 0}, "Let\xE2\x80\x99s catch me if u can"},
        {{2026, 3, 2, 20, 15, 0}, "Take advantage of the room layout to help evade the killer"},
        {{2026, 3, 5, 20, 15, 0}, "Let's try to decipher the meaning of cubes"},
        {{2026, 3, 8, 20, 15, 0}, "Hide carefully, don't let him find you"},
        {{2026, 3, 11, 20, 15, 0}, "Notice the triangle blocks !!!"},
    };
    const auto scheduled = service->Scheduled();
    ASSERT_EQ(scheduled.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].body);
        const GameNotification& n = scheduled[i].notification;
        EXPECT_EQ(n.deliveryTime, expected[i].when);
        EXPECT_EQ(n.body, expected[i].body);
        EXPECT_EQ(n.title, "Hideout");
        EXPECT_EQ(n.group, "main_channel");
        EXPECT_EQ(n.smallIcon, "icon_small_notificator_icon");
        EXPECT_EQ(n.largeIcon, "icon_large_notificator_icon");
        EXPECT_FALSE(n.badgeNumber);
        EXPECT_TRUE(scheduled[i].reschedule);
    }
    EXPECT_EQ(store->GetInt("Global_Data_IsSetupNotification"), 1);
}

TEST_F(NotificationRuns, BothChannelsAreMadeOnEveryRunAndTheRemindersOnlyOnTheFirst) {
    Run();
    Run();
    Run();
    // Scheduling again on the later runs could have made ten or fifteen.
    EXPECT_EQ(service->Scheduled().size(), 5u);
    const auto channels = service->Channels();
    ASSERT_EQ(channels.size(), 2u);
    const std::vector<std::vector<std::string>> names{
        {"main_channel", "Default Game Channel", "Generic notifications"},
        {"reminder_channel", "Reminder Channel", "Reminder notifications"}};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const NotificationChannel& c = channels[i];
        EXPECT_EQ((std::vector<std::string>{c.id, c.name, c.description}), names[i]);
        EXPECT_TRUE(c.showsBadge);
        EXPECT_FALSE(c.showsLights);
        EXPECT_TRUE(c.vibrates);
        EXPECT_FALSE(c.highPriority);
        EXPECT_EQ(c.style, NotificationStyle::Popup);
        EXPECT_EQ(c.privacy, NotificationPrivacy::Public);
        EXPECT_FALSE(c.vibrationPattern);
    }
}

TEST_F(NotificationRuns, ARunKilledBeforeItsFlagLeavesFiveRemindersNotTen) {
    Run(/*killedBeforeTheFlag=*/true);
    EndRun();
    {
        // The block closes this extra store before the next Run opens the same directory.
        std::string error;
        auto after = PrefsStore::Open(dir, error);
        ASSERT_TRUE(after) << error;
        ASSERT_FALSE(after->HasKey("Global_Data_IsSetupNotification"));
    }
    Run();
    // With no flag on file this run schedules again; a count of five shows that its reminders
    // replaced the earlier ones and were not added to them.
    EXPECT_EQ(service->Scheduled().size(), 5u);
    Run();
    EXPECT_EQ(service->Scheduled().size(), 5u);
}

TEST_F(NotificationRuns, AServiceThatKeptNothingLeavesTheFlagUnsetForTheNextRun) {
    Run(false, /*serviceCanKeep=*/false);
    // A flag set here would stop the next run from scheduling, and the player would get no
    // reminders.
    EXPECT_FALSE(store->HasKey("Global_Data_IsSetupNotification"));
    Run();
    EXPECT_EQ(service->Scheduled().size(), 5u);
    EXPECT_EQ(store->GetInt("Global_Data_IsSetupNotification"), 1);
}

}  // namespace
}  // namespace hideout::test
