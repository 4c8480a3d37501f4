/*
 * Checks that a rewarded video request made through Services::Ads() is settled at most once, both
 * with nothing installed and with the recording double in place. RecordingServices takes effect by
 * being constructed, and its FinishRewarded then plays the end of the video.
 */
#include <gtest/gtest.h>

#include "platform/services/Services.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

TEST(Services, WithNoneInstalledARewardedVideoFailsBeforeTheCallReturns) {
    // Clears whatever an earlier test in the same process installed.
    Services::Reset();
    // Both callbacks raise it, so calling the two of them would show as 2.
    int outcomes = 0;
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
    Services::Ads().ShowRewardedVideo([&] { heard.push_back("second:yes"); },
                                      [&] { heard.push_back("second:no"); },
                                      "ClaimCrurrencyEndGame");
    EXPECT_TRUE(heard.empty());
    services.ads->FinishRewarded(true);
    // The first finish used up the pending callbacks, so this one must not add "second:no".
    services.ads->FinishRewarded(false);  // nothing pending any more
    EXPECT_EQ(heard, std::vector<std::string>{"second:yes"});
    // Both requests are recorded, including the one whose callbacks were replaced.
    EXPECT_EQ(services.ads->calls,
              (std::vector<std::string>{"Rewarded:SkipLevel", "Rewarded:ClaimCrurrencyEndGame"}));
}

}  // namespace
}  // namespace hideout::test
