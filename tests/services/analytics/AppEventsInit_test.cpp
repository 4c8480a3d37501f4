/*
 * Takes the component that starts the app-event logger through a start, a start that never comes
 * up, a removed handler, and pause and resume. The logger here counts calls and completes a start
 * when the test says so, which lets a test look both before and after completion. The order
 * matters: set the logger's state, call Create, add handlers, then finish the start and compare
 * counts.
 */
#include "services/analytics/AppEventsInit.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

class AppEventsStart : public HeadlessFixture {
protected:
    AppEventsInit& Create() {
        AppEventsInit& init = GameObject::Create("AppEvents").AddComponent<AppEventsInit>();
        Step();
        return init;
    }
    RecordingServices services;
};

TEST_F(AppEventsStart, ARunningLoggerIsOnlyToldTheAppIsActive) {
    services.appEvents->initialized = true;
    Create();
    EXPECT_EQ(services.appEvents->initializeCalls, 0);
    EXPECT_EQ(services.appEvents->activations, 1);
}

TEST_F(AppEventsStart, AStoppedLoggerIsStartedAndActivatedOnceItIsUp) {
    // Once up it is activated directly and again by the activation handler.
    AppEventsInit& init = Create();
    int heard = 0;
    init.AddOnInitialized([&] { ++heard; });
    EXPECT_EQ(services.appEvents->initializeCalls, 1);
    EXPECT_EQ(services.appEvents->activations, 0);

    services.appEvents->FinishInitialize();

    EXPECT_EQ(services.appEvents->activations, 2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(AppEventsStart, ALoggerThatDoesNotComeUpIsLoggedAndNotActivated) {
    // Our own start hook, so we can finish the start with the logger still down.
    class DownLogger final : public AppEventLogger {
    public:
        std::function<void()> done;
        int activations = 0;
        bool IsInitialized() const override { return false; }
        void Initialize(std::function<void()> d, std::function<void(bool)>) override {
            done = std::move(d);
        }
        void ActivateApp() override { ++activations; }
        void LogAppEvent(const std::string&, std::optional<float>, const AppEventParams&) override {
        }
    };
    auto down = std::make_shared<DownLogger>();
    Services::SetAppEvents(down);
    AppEventsInit& init = Create();
    int heard = 0;
    init.AddOnInitialized([&] { ++heard; });
    // Calling an empty std::function throws, so the test stops here if no completion callback was
    // handed over.
    ASSERT_TRUE(down->done);

    down->done();

    EXPECT_EQ(down->activations, 0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(log.lines().size(), 1u);
    // The service slot outlives this test body, so the fixture's logger goes back in.
    Services::SetAppEvents(services.appEvents);
}

TEST_F(AppEventsStart, ARemovedHandlerIsNotRun) {
    AppEventsInit& init = Create();
    int kept = 0, removed = 0;
    init.AddOnInitialized([&] { ++kept; });
    const int token = init.AddOnInitialized([&] { ++removed; });
    init.RemoveOnInitialized(token);
    // A token that was not handed out must be ignored and leave the first handler in place.
    init.RemoveOnInitialized(token + 100);

    services.appEvents->FinishInitialize();

    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(AppEventsStart, EachResumeActivatesTheAppAndAPauseDoesNot) {
    struct Case {
        const char* what;
        bool runningAtResume;
        int initializeCallsAfterResume;
    };
    for (const Case& c : {Case{"running", true, 1}, Case{"stopped", false, 2}}) {
        RecordingServices fresh;
        AppEventsInit& init = Create();
        fresh.appEvents->FinishInitialize();
        // Taken after the start, which activates the app itself, so the checks below count what
        // pause and resume add.
        const int atStart = fresh.appEvents->activations;
        // With the logger up, the resume starts nothing and initializeCalls stays at 1. With it
        // down, the resume starts it again, making 2, and the second FinishInitialize below
        // completes that start.
        fresh.appEvents->initialized = c.runningAtResume;

        engine->SendApplicationPause(true);
        EXPECT_EQ(fresh.appEvents->activations, atStart) << c.what;
        engine->SendApplicationPause(false);
        fresh.appEvents->FinishInitialize();

        EXPECT_EQ(fresh.appEvents->activations, atStart + 1) << c.what;
        EXPECT_EQ(fresh.appEvents->initializeCalls, c.initializeCallsAfterResume) << c.what;
        // The next case needs a fresh starter, not a doomed copy of this one.
        Object::Destroy(init.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace hideout::test
