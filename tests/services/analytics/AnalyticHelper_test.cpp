/*
 * Checks how events travel from LogEvent to two sinks, the analytics service and the app events.
 * An event first enters a class-wide queue, which is flushed in order once the starter's
 * dependency check has answered zero, either by that answer or by a later LogEvent. The recorder
 * answers the check only when a test tells it to, so a test can log events before, after or
 * without an answer. The queue and the loaded flag are static, so the fixture resets them on both
 * sides of each test.
 */
#include "services/analytics/AnalyticHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "services/analytics/AnalyticsInitialize.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout {

// The loaded flag is class-wide and would leak from one test into the next.
struct AnalyticHelperTestAccess {
    // Empties the queue as well as the flag, since events left waiting would be flushed into the
    // next test's recorder.
    static void Reset() {
        AnalyticHelper::isLoaded = false;
        AnalyticHelper::queueData.clear();
    }
};

// Found by the vector comparisons of the tests below.
bool operator==(const AnalyticsParameter& a, const AnalyticsParameter& b) {
    return a.name == b.name && a.value == b.value;
}

namespace test {
namespace {

using Params = std::vector<AnalyticsParameter>;

std::vector<std::string> NamesOf(const std::vector<RecordingAnalytics::Event>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

std::vector<std::string> NamesOf(const std::vector<QueuedAnalyticsEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

class AnalyticsTest : public HeadlessFixture {
protected:
    // Statics are reset and the store is set before any component exists. The one step lets the
    // starter run and ask for its check, which stays unanswered when the test begins.
    AnalyticsTest() {
        AnalyticHelperTestAccess::Reset();
        PlayerPrefs::SetStore(store.get());
        GameObject& object = GameObject::Create("Analytics");
        object.AddComponent<AnalyticHelper>();
        starter = &object.AddComponent<AnalyticsInitialize>();
        Step();
    }
    ~AnalyticsTest() override {
        AnalyticHelperTestAccess::Reset();
        PlayerPrefs::SetStore(nullptr);
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
    AnalyticsInitialize* starter = nullptr;
};

TEST_F(AnalyticsTest, EventsWaitForTheDependencyCheckAndThenGoOutInOrder) {
    // The status holds this starting value until the check answers, and any value but zero keeps
    // events in the queue.
    EXPECT_EQ(starter->dependencyStatus, 7);
    EXPECT_EQ(services.analytics->dependencyChecks, 1);
    AnalyticHelper::LogEvent("one", 1);
    AnalyticHelper::LogEvent("two", 1);
    AnalyticHelper::LogEvent("three", 1);
    EXPECT_TRUE(services.analytics->events.empty());
    EXPECT_EQ(NamesOf(AnalyticHelper::queueData),
              (std::vector<std::string>{"one", "two", "three"}));

    services.analytics->AnswerDependencies(0);
    AppEventParams params{{"level", 3}};
    AnalyticHelper::LogEvent("four", 3, &params);

    EXPECT_EQ(NamesOf(services.analytics->events),
              (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(AnalyticHelper::queueData.empty());
    // The second sink hears the event of the flushing call, once, as the caller gave it.
    ASSERT_EQ(services.appEvents->events.size(), 1u);
    EXPECT_EQ(services.appEvents->events[0].name, "four");
    // The level passed as the second argument arrives here as the value to sum: 3 becomes 3.0.
    EXPECT_EQ(services.appEvents->events[0].valueToSum, 3.0f);
    EXPECT_EQ(services.appEvents->events[0].params, params);
    EXPECT_EQ(log.lines().size(), 0u);
}

// Guards the end of a short run: a round's only event, logged before the check answered,
// must not wait for a next event that never comes.
TEST_F(AnalyticsTest, TheCheckAnsweringZeroFlushesTheQueueAndAsksForTheInstanceId) {
    AnalyticHelper::LogEvent("firstplay", 2);
    AnalyticHelper::LogEvent("faillv", 2);
    EXPECT_EQ(services.analytics->instanceIdRequests, 0);

    services.analytics->AnswerDependencies(0);
    EXPECT_EQ(NamesOf(services.analytics->events),
              (std::vector<std::string>{"firstplay", "faillv"}));
    EXPECT_TRUE(AnalyticHelper::queueData.empty());
    // Events flushed by the answer go to the analytics service alone; the second sink hears an
    // event only from the LogEvent call that carried it.
    EXPECT_TRUE(services.appEvents->events.empty());
    EXPECT_EQ(services.analytics->instanceIdRequests, 1);
    services.analytics->AnswerInstanceId(true);
    EXPECT_TRUE(AnalyticHelper::IsLoaded());
}

TEST_F(AnalyticsTest, ParametersReachTheServiceAsTextInTheCallersOrder) {
    // With the check answered first, each event goes out within its own call and can be examined
    // at once.
    services.analytics->AnswerDependencies(0);
    struct Case {
        const char* what;
        std::function<void()> log;
        Params expected;
    };
    const AppEventParams empty;
    const AppEventParams level{{"level", 7}};
    const AppEventParams mixed{{"typegame", std::string("seek")}, {"level", -12}, {"a", 0}};
    // A null dictionary and an empty one must give the same result, no parameters. Numbers become
    // plain decimal text, so -12 gives "-12" and 0 gives "0".
    const std::vector<Case> cases{
        {"no dictionary", [] { AnalyticHelper::LogEvent("skip", 1); }, {}},
        {"empty dictionary", [&] { AnalyticHelper::LogEvent("skip", 1, &empty); }, {}},
        {"int", [&] { AnalyticHelper::LogEvent("faillv", 1, &level); }, {{"level", "7"}}},
        {"mixed",
         [&] { AnalyticHelper::LogEvent("restart", 1, &mixed); },
         {{"typegame", "seek"}, {"level", "-12"}, {"a", "0"}}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the event at index 0 belongs to the call just made.
        services.analytics->events.clear();
        c.log();
        ASSERT_EQ(services.analytics->events.size(), 1u) << c.what;
        EXPECT_EQ(services.analytics->events[0].params, c.expected) << c.what;
    }
}

TEST_F(AnalyticsTest, TheCallersDictionaryIsCopiedBeforeTheCallReturns) {
    AppEventParams reused{{"typegame", std::string("hide")}, {"level", 2}};
    AnalyticHelper::LogEvent("faillv", 2, &reused);
    // The first event is still queued at this point, so a queue that kept only the pointer would
    // send the changed contents.
    reused.clear();
    reused.emplace_back("typegame", std::string("seek"));

    services.analytics->AnswerDependencies(0);
    AnalyticHelper::LogEvent("playgame", 2, &reused);

    ASSERT_EQ(services.analytics->events.size(), 2u);
    EXPECT_EQ(services.analytics->events[0].params, (Params{{"typegame", "hide"}, {"level", "2"}}));
    EXPECT_EQ(services.analytics->events[1].params, (Params{{"typegame", "seek"}}));
}

TEST_F(AnalyticsTest, AFailedDependencyCheckKeepsEverythingQueuedAndLogsOnce) {
    services.analytics->AnswerDependencies(2);
    EXPECT_EQ(starter->dependencyStatus, 2);
    for (int i = 0; i < 3; ++i) AnalyticHelper::LogEvent("playgame", 1);

    EXPECT_EQ(AnalyticHelper::queueData.size(), 3u);
    EXPECT_TRUE(services.analytics->events.empty());
    // The second sink is held back by the failed check too.
    EXPECT_TRUE(services.appEvents->events.empty());
    // One line in all: the answer is reported when it arrives, and the three later events add
    // nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_EQ(log.Count("status 2"), 1);
}

TEST_F(AnalyticsTest, ASceneCopyOfTheStarterAsksNothingMore) {
    services.analytics->AnswerDependencies(0);
    // The first starter remains the instance, and the check counted once is the one it made in the
    // fixture.
    GameObject::Create("Copy").AddComponent<AnalyticsInitialize>();
    Step();
    EXPECT_EQ(services.analytics->dependencyChecks, 1);
    EXPECT_EQ(AnalyticsInitialize::Instance(), starter);
}

TEST_F(AnalyticsTest, WithoutAStarterTheEventIsLoggedAsAFailureAndStaysQueued) {
    Object::Destroy(starter->gameObject());
    // Destruction takes effect during the step. From here on the starter pointer must not be used.
    Step();
    ASSERT_EQ(AnalyticsInitialize::Instance(), nullptr);

    AnalyticHelper::LogEvent("skip", 1);

    EXPECT_EQ(NamesOf(AnalyticHelper::queueData), std::vector<std::string>{"skip"});
    EXPECT_EQ(log.Count("AnalyticsInitialize"), 1);
    EXPECT_TRUE(services.analytics->events.empty());
}

// Fails on the one event named "bad", and only while `armed`.
class FailingAnalytics final : public AnalyticsService {
public:
    std::vector<std::string> sent;
    bool armed = true;
    void CheckAndFixDependencies(std::function<void(int)>) override {}
    void RequestInstanceId(std::function<void(bool, const std::string&)>) override {}
    void LogEvent(const std::string& name, const Params&) override {
        // Throws before the name is recorded, so the list holds only events that were accepted.
        if (armed && name == "bad") throw std::runtime_error("service refused bad");
        sent.push_back(name);
    }
};

TEST_F(AnalyticsTest, AServiceFailureMidFlushIsLoggedAndNothingIsSentTwice) {
    services.analytics->AnswerDependencies(0);
    auto failing = std::make_shared<FailingAnalytics>();
    // The starter has already stored a status of zero, so the new service receives events at once,
    // although its own dependency check does nothing.
    Services::SetAnalytics(failing);
    AnalyticHelper::queueData.push_back({"early", {}});
    AnalyticHelper::queueData.push_back({"bad", {}});

    // The queue becomes early, bad, late. The first is sent and removed, the second throws and
    // stays at the front, and the third waits behind it, so a retry keeps the order and repeats
    // nothing.
    EXPECT_NO_THROW(AnalyticHelper::LogEvent("late", 1));
    EXPECT_EQ(log.Count("service refused bad"), 1);
    EXPECT_EQ(failing->sent, std::vector<std::string>{"early"});
    EXPECT_EQ(NamesOf(AnalyticHelper::queueData), (std::vector<std::string>{"bad", "late"}));
    // The exception ends the flush before the second sink is told about the event.
    EXPECT_TRUE(services.appEvents->events.empty());

    failing->armed = false;
    // The next call sends what was left and then its own event, so a failure delays later events
    // but does not lose them.
    AnalyticHelper::LogEvent("next", 1);
    EXPECT_EQ(failing->sent, (std::vector<std::string>{"early", "bad", "late", "next"}));
    Services::SetAnalytics(services.analytics);
}

TEST_F(AnalyticsTest, InitMarksTheServiceLoadedOnlyOnASuccessfulAnswer) {
    AnalyticHelper& helper = *AnalyticHelper::Instance();
    helper.Init();
    // A refused answer leaves the flag unset and does not prevent another try. The dependency
    // check is left unanswered here, so the two requests counted below are the two calls to Init.
    services.analytics->AnswerInstanceId(false);
    EXPECT_FALSE(AnalyticHelper::IsLoaded());
    helper.Init();
    services.analytics->AnswerInstanceId(true);
    EXPECT_TRUE(AnalyticHelper::IsLoaded());
    EXPECT_EQ(services.analytics->instanceIdRequests, 2);
}

TEST_F(AnalyticsTest, RoundEventsCarryTheCurrentLevel) {
    GameObject& data = GameObject::Create("DataManager");
    DataManager& manager = data.AddComponent<DataManager>();
    // The user data is attached before the step, so it is in place when the manager runs its first
    // frame.
    manager.userData = &data.AddComponent<UserData>();
    Step();
    manager.userData->SetCurrentLevel(4);
    services.analytics->AnswerDependencies(0);

    struct Case {
        std::function<void(OnGameAnalytic&)> call;
        const char* name;
    };
    // The two calls that take a time are expected to send the same single parameter as the rest,
    // so the time appears in neither sink's checked values.
    const std::vector<Case> cases{
        {[](OnGameAnalytic& g) { g.LogGamePrepare(); }, "game_prepare"},
        {[](OnGameAnalytic& g) { g.LogGameStart(); }, "level_start"},
        {[](OnGameAnalytic& g) { g.LogGameOver(12.5f); }, "game_over"},
        {[](OnGameAnalytic& g) { g.LogGameClear(3.0f); }, "game_clear"},
        {[](OnGameAnalytic& g) { g.LogGameRevival(); }, "game_revival"},
    };
    for (const Case& c : cases) {
        // Both recorders are cleared, because each call must produce exactly one event in each
        // sink.
        services.analytics->events.clear();
        services.appEvents->events.clear();
        c.call(AnalyticHelper::OnGame);
        ASSERT_EQ(services.analytics->events.size(), 1u) << c.name;
        EXPECT_EQ(services.analytics->events[0].name, c.name);
        EXPECT_EQ(services.analytics->events[0].params, (Params{{"level", "4"}})) << c.name;
        ASSERT_EQ(services.appEvents->events.size(), 1u) << c.name;
        EXPECT_EQ(services.appEvents->events[0].valueToSum, 4.0f) << c.name;
    }
}

}  // namespace
}  // namespace test
}  // namespace hideout
