/*
 * Checks what callers of the services can count on in three situations: nothing installed,
 * recording doubles installed, and real services failing while the debug log is off. Callbacks
 * count or record what a caller hears, and captured log lines show what a failure reports. The
 * services and the log switch are reached through static calls, so each test first puts them in
 * the state it needs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Services.h"
#include "support/LogCapture.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

TEST(Services, WithNoneInstalledARewardedVideoFailsBeforeTheCallReturns) {
    Services::Reset();
    int outcomes = 0;
    // Starts true so that only the failure callback can clear it. Together with a count of 1, this
    // proves that failure was reported once and success not at all.
    bool earned = true;
    Services::Ads().ShowRewardedVideo([&] { ++outcomes; },
                                      [&] {
                                          ++outcomes;
                                          earned = false;
                                      },
                                      "Revive");
    EXPECT_EQ(outcomes, 1);
    EXPECT_FALSE(earned);
}

TEST(Services, TheRecordingAdsKeepOneCallbackPerRequestAndTheNewestRequestWins) {
    RecordingServices services;
    services.ads->rewardedReady = true;
    std::vector<std::string> heard;
    Services::Ads().ShowRewardedVideo([&] { heard.push_back("first:yes"); },
                                      [&] { heard.push_back("first:no"); }, "SkipLevel");
    // Asked for while the first request is pending: it takes over without calling either of the
    // first one's callbacks, then or later.
    Services::Ads().ShowRewardedVideo([&] { heard.push_back("second:yes"); },
                                      [&] { heard.push_back("second:no"); },
                                      "ClaimCrurrencyEndGame");
    EXPECT_TRUE(heard.empty());
    services.ads->FinishRewarded(true);
    services.ads->FinishRewarded(false);  // nothing pending any more
    EXPECT_EQ(heard, std::vector<std::string>{"second:yes"});
    EXPECT_EQ(services.ads->calls,
              (std::vector<std::string>{"Rewarded:SkipLevel", "Rewarded:ClaimCrurrencyEndGame"}));
}

// A level switches the log off for its rounds; a save or a reminder failing meanwhile must
// still be heard.
TEST(Services, TheirFailuresAreHeardWhileALevelHasTheLogSwitchedOff) {
    struct Case {
        const char* service;
        std::function<void(const std::filesystem::path&)> fail;
        const char* heard;
    };
    const std::vector<Case> cases{
        {"the store",
         [](const std::filesystem::path& dir) {
             std::string error;
             auto store = PrefsStore::Open(dir, error);
             // A fatal assertion returns from this lambda only, so the loop below still goes on to
             // its count.
             ASSERT_TRUE(store) << error;
             store->FailWritesForTesting(true);
             store->SetInt("Coins", 3);
         },
         "keeping the changes in memory"},
        {"the notifications",
         [](const std::filesystem::path& dir) {
             std::string error;
             // Opened for what it leaves in the directory: the store itself is dropped at once,
             // before the reader opens the same place.
             PrefsStore::Open(dir, error);
             auto service = LocalNotifications::OpenForReading(dir, error);
             ASSERT_TRUE(service) << error;
             GameNotification note;
             note.deliveryTime = {2030, 1, 1, 20, 0, 0};
             service->ScheduleNotification(note);
         },
         "notifications: scheduling a notification"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        TempDir dir;
        LogCapture log;
        // Switched off once the capture is in place and before the failure, so a line that arrives
        // has got past the switch.
        Debug::SetLogEnabled(false);
        c.fail(dir.Path());
        EXPECT_EQ(log.Count(c.heard), 1);
    }
}

}  // namespace
}  // namespace hideout::test
