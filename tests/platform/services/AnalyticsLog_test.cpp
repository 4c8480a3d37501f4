/*
 * Tests the analytics event log and the two services that write to it. Events pass from a service
 * into an AnalyticsLog, which appends one JSON object per line to a file, and the tests read that
 * file back to see which lines survived and in what order. The cases cover rotation at the size
 * bound, failed writes, callbacks that wait for the dispatcher, and a switch that turns logging
 * off.
 */
#include "platform/services/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAppEvents.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

// Every line of `file` parsed; a line that is not JSON fails the test that reads it.
std::vector<nlohmann::json> Lines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, parse returns a discarded value for a bad line, so the rest of the
        // file is still read.
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        EXPECT_FALSE(lines.back().is_discarded()) << "not JSON: " << line;
    }
    return lines;
}

std::vector<std::string> Names(const fs::path& file) {
    std::vector<std::string> names;
    for (const auto& line : Lines(file)) names.push_back(line.value("name", ""));
    return names;
}

class AnalyticsFile : public ::testing::Test {
protected:
    // The dispatcher's queue outlives a test, so leftovers run here and not in the next one. The
    // test body's locals are gone by then: a test whose callbacks capture them has to drain before
    // it returns.
    ~AnalyticsFile() override { MainThreadDispatcher::Drain(); }
    fs::path File() const { return dir / AnalyticsLog::kFileName; }

    LogCapture log;
    TempDir temp{"hideout-analytics"};
    // Initialised from temp, so it must stay declared after it.
    const fs::path dir = temp.Path();
};

TEST_F(AnalyticsFile, EventsAndAppEventsAreJsonLinesOfTheirOwnKindInOrder) {
    auto file = std::make_shared<AnalyticsLog>(dir);
    auto store = PrefsStore::OpenInMemory();
    LocalAnalytics analytics(file, *store, {});
    LocalAppEvents appEvents(file, {});
    analytics.LogEvent("faillv", {{"typegame", "hide"}, {"level", "7"}});
    appEvents.LogAppEvent("faillv", 7.0f, {{"typegame", std::string("hide")}, {"level", 7}});
    analytics.LogEvent("skip", {});

    const auto lines = Lines(File());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"typegame", "hide"}, {"level", "7"}}));
    EXPECT_EQ(lines[1]["kind"], "app_event");
    EXPECT_EQ(lines[1]["valueToSum"], 7.0);
    EXPECT_EQ(lines[1]["params"]["level"], 7);
    EXPECT_EQ(lines[2]["name"], "skip");
    EXPECT_EQ(lines[2]["params"], nlohmann::json::object());
    EXPECT_TRUE(lines[0]["time"].is_string());
}

TEST_F(AnalyticsFile, PastTheBoundTheFileIsRotatedOnceAndNeitherHalfGrowsPastIt) {
    AnalyticsLog file(dir);
    const std::string padding(1000, 'x');
    int written = 0;
    // Enough for the bound three times over: rotated twice, the oldest lines are gone.
    while (written * 1000 < 3 * static_cast<int>(AnalyticsLog::kMaxBytes)) {
        // A line is longer than its 1000 bytes of padding, so counting 1000 for each one
        // underestimates the total and the loop surely writes three times the bound.
        ASSERT_TRUE(file.Append("event", {{"name", std::to_string(written++)}, {"pad", padding}}));
    }
    fs::path older = File();
    older += ".1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(File()), AnalyticsLog::kMaxBytes);
    EXPECT_LE(fs::file_size(older), AnalyticsLog::kMaxBytes);
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.2"));
    // The two files hold the newest lines, unbroken and in order.
    std::vector<std::string> names = Names(older);
    for (const std::string& name : Names(File())) names.push_back(name);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), std::to_string(written - 1));
    // Consecutive numbers from the older file into the current one show that no event fell out at
    // the rotation between them.
    for (std::size_t i = 1; i < names.size(); ++i) {
        EXPECT_EQ(std::stoi(names[i]), std::stoi(names[i - 1]) + 1);
    }
}

TEST_F(AnalyticsFile, AFileThatCannotBeOpenedDropsTheEventSaysSoOnceAndTheNextOneIsTried) {
    AnalyticsLog file(dir);
    // Root may write anywhere, so the way is barred by a directory of the file's name.
    fs::create_directories(File());
    // Two losses give one log line but count as two in dropped(), and the later success does not
    // reset that count.
    EXPECT_FALSE(file.Append("event", {{"name", "lost1"}}));
    EXPECT_FALSE(file.Append("event", {{"name", "lost2"}}));
    EXPECT_EQ(log.Count("cannot write"), 1);
    fs::remove(File());
    EXPECT_TRUE(file.Append("event", {{"name", "kept"}}));
    EXPECT_EQ(Names(File()), std::vector<std::string>{"kept"});
    EXPECT_EQ(file.dropped(), 2u);
}

TEST(AnalyticsFileOnAFullDisk, AFailedWriteLeavesNoBrokenLineAndLaterEventsKeepTheirOrder) {
    FullDisk disk;
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    LogCapture log;
    fs::create_directories(disk.Data());
    AnalyticsLog file(disk.Data());
    ASSERT_TRUE(file.Append("event", {{"name", "first"}}));
    disk.Fill();
    // The line is 64 KiB long because a short one might still fit into the disk block the file
    // already holds, and the write would then succeed.
    const std::string padding(64 * 1024, 'x');
    EXPECT_FALSE(file.Append("event", {{"name", "lost"}, {"pad", padding}}));
    EXPECT_EQ(log.Count("cannot write"), 1);
    disk.Free();
    ASSERT_TRUE(file.Append("event", {{"name", "second"}}));
    ASSERT_TRUE(file.Append("event", {{"name", "third"}}));
    // A fragment left by the lost event would run together with "second" on one line, and Lines
    // would report it as not JSON.
    EXPECT_EQ(Names(disk.Data() / AnalyticsLog::kFileName),
              (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(AnalyticsFile, TheServiceAnswersThroughTheDispatcherAndKeepsItsInstanceId) {
    std::string error;
    auto store = PrefsStore::Open(dir, error);
    ASSERT_TRUE(store) << error;
    LocalAnalytics analytics(std::make_shared<AnalyticsLog>(dir), *store, {});
    int status = -1;
    std::string id;
    analytics.CheckAndFixDependencies([&](int answer) { status = answer; });
    analytics.RequestInstanceId([&](bool ok, const std::string& answer) {
        if (ok) id = answer;
    });
    EXPECT_EQ(status, -1) << "answered inside the call";
    MainThreadDispatcher::Drain();
    EXPECT_EQ(status, 0);
    ASSERT_EQ(id.size(), 16u);

    store.reset();
    auto reopened = PrefsStore::Open(dir, error);
    ASSERT_TRUE(reopened) << error;
    // A new service on the reopened store gives the old id, so the id comes from the stored
    // preferences and not from the object.
    EXPECT_EQ(LocalAnalytics(std::make_shared<AnalyticsLog>(dir), *reopened, {}).InstanceId(), id);
}

TEST_F(AnalyticsFile, SwitchedOffNothingIsWrittenNoIdIsMadeAndTheCheckStillAnswers) {
    auto store = PrefsStore::OpenInMemory();
    bool on = false;
    auto file = std::make_shared<AnalyticsLog>(dir);
    // The switch is a function that is asked again at later events, so setting on to true below
    // takes effect on the same analytics object.
    LocalAnalytics analytics(file, *store, [&] { return on; });
    LocalAppEvents appEvents(file, [&] { return on; });
    int status = -1;
    // Starts as true so that false afterwards proves the callback ran.
    bool idGiven = true;
    analytics.CheckAndFixDependencies([&](int answer) { status = answer; });
    analytics.RequestInstanceId([&](bool ok, const std::string&) { idGiven = ok; });
    analytics.LogEvent("playgame", {{"typegame", "seek"}});
    appEvents.ActivateApp();
    appEvents.LogAppEvent("playgame", 1.0f, {});
    MainThreadDispatcher::Drain();
    // Answered, so the game's queue drains instead of growing for the whole run.
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(idGiven);
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_FALSE(fs::exists(File()));

    on = true;
    analytics.LogEvent("restart", {});
    // The events logged while switched off were dropped, not held back for later.
    EXPECT_EQ(Names(File()), std::vector<std::string>{"restart"});
}

}  // namespace
}  // namespace hideout::test
