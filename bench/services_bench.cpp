// What the local services cost the frame that calls them: one analytics event written to its
// file (the round's events: "firstplay", "faillv"), and a look for due reminders, which runs
// every 30 seconds with five scheduled and none due.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalNotifications.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

void BM_AnalyticsEventToFile(benchmark::State& state) {
    const test::TempDir temp("hideout-services-bench-analytics");
    const fs::path& dir = temp.Path();
    {
        auto store = PrefsStore::OpenInMemory();
        LocalAnalytics analytics(std::make_shared<AnalyticsLog>(dir), *store, {});
        const std::vector<AnalyticsParameter> params{{"typegame", "seek"}, {"level", "12"}};
        for (auto _ : state) analytics.LogEvent("faillv", params);
        state.SetItemsProcessed(state.iterations());
    }
}
BENCHMARK(BM_AnalyticsEventToFile);

void BM_LookForDueReminders(benchmark::State& state) {
    const test::TempDir temp("hideout-services-bench-reminders");
    const fs::path& dir = temp.Path();
    {
        std::string error;
        auto prefs = PrefsStore::Open(dir, error);
        auto service = LocalNotifications::Open(dir, error);
        const LocalDateTime now{2030, 1, 1, 20, 15, 0};
        for (int days : {1, 3, 6, 9, 12}) {
            GameNotification n;
            n.title = "Hideout";
            n.body = "a reminder";
            n.group = "main_channel";
            n.deliveryTime = now.AddDays(days);
            service->ScheduleNotification(n)->SetReschedule(true);
        }
        const auto show = [](const ScheduledNotification&) { return true; };
        for (auto _ : state) benchmark::DoNotOptimize(service->DeliverDue(now, show));
    }
}
BENCHMARK(BM_LookForDueReminders);

// A store holding 100k due reminders (a clock set years ahead, or a file someone filled):
// one look, showing and marking what it reads, must stay a frame's worth of work.
void BM_FirstLookWithManyDue(benchmark::State& state) {
    const test::TempDir temp("hideout-services-bench-many-due");
    const fs::path& dir = temp.Path();
    {
        std::string error;
        auto prefs = PrefsStore::Open(dir, error);
        auto service = LocalNotifications::Open(dir, error);
        sqlite3* db = nullptr;
        sqlite3_open((dir / PrefsStore::kFileName).c_str(), &db);
        sqlite3_exec(db,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                     " WHERE i < 100000) INSERT INTO notifications(channel, title, body,"
                     " delivery, small_icon, large_icon, reschedule)"
                     " SELECT 'main_channel', 'Hideout', 'a reminder', '2020-01-01T20:15:00',"
                     " '', '', 1 FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const LocalDateTime now{2030, 1, 1, 20, 15, 0};
        const auto show = [](const ScheduledNotification&) { return true; };
        for (auto _ : state) benchmark::DoNotOptimize(service->DeliverDue(now, show));
    }
}
BENCHMARK(BM_FirstLookWithManyDue)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hideout
