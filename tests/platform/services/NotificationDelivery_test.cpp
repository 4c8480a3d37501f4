#include "platform/services/NotificationDelivery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Time.h"
#include "platform/services/LocalNotifications.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using Outcome = NotificationDelivery::Outcome;

ScheduledNotification Entry(const std::string& body) {
    ScheduledNotification entry;
    entry.notification.title = "Hideout";
    entry.notification.body = body;
    entry.notification.deliveryTime = {2001, 1, 1, 20, 0, 0};
    return entry;
}

// A desktop whose server answers only once the test lets it, as a hung one does; no D-Bus.
// Shared with the delivery's thread, which may outlive a failing test's frame.
struct HeldDesktop {
    std::mutex mutex;
    std::condition_variable wake;
    // Until released the server keeps every caller waiting; then it says `answer`.
    bool released = false, answer = true;
    // What happened, read under the mutex: calls begun and ended; copies shown and kept, or
    // shown and closed again because the game showed the notification itself.
    int calls = 0, ended = 0, kept = 0, closed = 0;

    static NotificationDelivery::Desktop Outlet(const std::shared_ptr<HeldDesktop>& desktop) {
        return [desktop](const ScheduledNotification&, const std::function<bool()>& claim) {
            std::unique_lock<std::mutex> lock(desktop->mutex);
            ++desktop->calls;
            desktop->wake.notify_all();
            desktop->wake.wait(lock, [&] { return desktop->released; });
            const bool shown = desktop->answer;
            if (shown) ++(claim() ? desktop->kept : desktop->closed);
            ++desktop->ended;
            desktop->wake.notify_all();
            return shown;
        };
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        wake.notify_all();
    }
    // Wait (a generous deadline, not a measurement) until `count` calls have begun or ended.
    bool Began(int count) { return Await(calls, count); }
    bool Ended(int count) { return Await(ended, count); }
    bool Await(const int& field, int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return wake.wait_for(lock, std::chrono::seconds(10), [&] { return field >= count; });
    }
    int Count(const int& field) {
        std::lock_guard<std::mutex> lock(mutex);
        return field;
    }
};

// Polls at the fixed time `now` until the outcome is known (the desktop's thread answers).
Outcome Settle(NotificationDelivery& delivery, double now) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Outcome outcome = delivery.Poll(now);
    while (outcome == Outcome::Waiting && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        outcome = delivery.Poll(now);
    }
    return outcome;
}

TEST(NotificationDelivery, TheDesktopFirstTheGameWhenItRefusesAndNowhereWhenNobodySees) {
    struct Case {
        const char* what;
        bool hasDesktop;
        bool desktopShows;
        bool gameShows;
        Outcome outcome;
        int askedInGame;
    };
    const std::vector<Case> cases{
        {"the desktop shows it", true, true, true, Outcome::Shown, 0},
        {"the desktop refuses it", true, false, true, Outcome::Shown, 1},
        {"no desktop", false, false, true, Outcome::Shown, 1},
        {"neither can show it", true, false, false, Outcome::NotShown, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto desktop = std::make_shared<HeldDesktop>();
        desktop->answer = c.desktopShows;
        desktop->Release();
        int inGame = 0;
        NotificationDelivery delivery(c.hasDesktop ? HeldDesktop::Outlet(desktop) : nullptr,
                                      [&](const ScheduledNotification&) {
                                          ++inGame;
                                          return c.gameShows;
                                      });
        delivery.Offer(Entry("due"), 0.0);
        EXPECT_TRUE(delivery.Busy());
        EXPECT_EQ(Settle(delivery, 0.0), c.outcome);
        EXPECT_FALSE(delivery.Busy());
        EXPECT_EQ(inGame, c.askedInGame);
        if (c.hasDesktop) {
            EXPECT_TRUE(desktop->Ended(1));
        }
    }
}

TEST(NotificationDelivery, AHungDesktopIsPassedOverAndItsLateCopyClosedSoEachIsSeenOnce) {
    auto desktop = std::make_shared<HeldDesktop>();
    std::vector<std::string> inGame;
    NotificationDelivery delivery(HeldDesktop::Outlet(desktop),
                                  [&](const ScheduledNotification& entry) {
                                      inGame.push_back(entry.notification.body);
                                      return true;
                                  });
    const double patience = NotificationDelivery::kPatience;
    delivery.Offer(Entry("first"), 0.0);
    EXPECT_EQ(delivery.Poll(patience / 2), Outcome::Waiting);
    EXPECT_TRUE(inGame.empty()) << "shown in the game while the desktop still had time";
    EXPECT_EQ(delivery.Poll(patience), Outcome::Shown);
    EXPECT_EQ(inGame, std::vector<std::string>{"first"});

    // The desktop is still out on the first call: the next one is not queued behind it.
    delivery.Offer(Entry("second"), patience + 1);
    EXPECT_EQ(delivery.Poll(patience + 1), Outcome::Shown);
    EXPECT_EQ(inGame, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(desktop->Began(1));
    EXPECT_EQ(desktop->Count(desktop->calls), 1);

    // The server wakes: its copy of the first comes too late and is closed again.
    desktop->Release();
    ASSERT_TRUE(desktop->Ended(1));
    EXPECT_EQ(desktop->Count(desktop->closed), 1);
    EXPECT_EQ(desktop->Count(desktop->kept), 0);
    // The call's thread lets go of it a moment after the server answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!delivery.DesktopFree() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(delivery.DesktopFree());

    // Answering again, the desktop is asked again.
    delivery.Offer(Entry("third"), 20.0);
    EXPECT_EQ(Settle(delivery, 20.0), Outcome::Shown);
    EXPECT_EQ(desktop->Count(desktop->kept), 1);
    EXPECT_EQ(inGame.size(), 2u);
}

using NotificationDeliveryFrames = HeadlessFixture;

TEST_F(NotificationDeliveryFrames, FramesGoOnWhileTheDesktopHangsAndTheReminderIsMarkedOnceShown) {
    std::shared_ptr<LocalNotifications> service = LocalNotifications::OpenInMemory();
    GameNotification note = Entry("Let\u2019s catch me if u can").notification;
    note.group = "main_channel";
    ASSERT_TRUE(service->ScheduleNotification(note));
    auto desktop = std::make_shared<HeldDesktop>();
    int inGame = 0;
    LocalNotifications::Attach(*engine, service,
                               std::make_shared<NotificationDelivery>(
                                   HeldDesktop::Outlet(desktop), [&](const ScheduledNotification&) {
                                       ++inGame;
                                       return true;
                                   }));
    Step(10);
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_EQ(inGame, 0);
    // Not shown yet, so not marked: a game closed now shows it at its next start.
    EXPECT_EQ(service->Scheduled().size(), 1u);

    StepSeconds(NotificationDelivery::kPatience);
    EXPECT_EQ(inGame, 1);
    EXPECT_TRUE(service->Scheduled().empty());

    desktop->Release();
    ASSERT_TRUE(desktop->Ended(1));
    StepSeconds(LocalNotifications::kCheckInterval * 2);
    EXPECT_EQ(inGame, 1);
    EXPECT_EQ(desktop->Count(desktop->closed), 1);
    EXPECT_EQ(desktop->Count(desktop->kept), 0);
}

}  // namespace
}  // namespace hideout::test
