/*
 * Covers app-wide state: the queue that brings work to the main thread, Application's data
 * directory, identity, frame settings and links, and the global log switch. Queued work runs as
 * the fixture steps frames, and its place in a frame is read from the shared journal. The AppInfo
 * tests change process-wide settings, which their fixture puts back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/app/AppSettings.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;

class Dispatcher : public HeadlessFixture {
protected:
    Dispatcher() { MainThreadDispatcher::Attach(*engine); }
};

TEST_F(Dispatcher, WorkFromOtherThreadsRunsOnTheMainThreadBeforeTheNextUpdate) {
    struct Probe : Component {
        Journal* j = nullptr;
        // Writes to the same journal as the queued work, so the list shows the order within a
        // frame.
        void Update() override { j->push_back("Update"); }
    };
    GameObject::Create("p").AddComponent<Probe>().j = &journal;
    const auto mainThread = std::this_thread::get_id();
    std::thread worker([&] {
        // The lambdas capture by reference, which holds because both frames are stepped before
        // this test returns.
        MainThreadDispatcher::Enqueue([&] {
            journal.push_back(std::this_thread::get_id() == mainThread ? "answer on main"
                                                                       : "answer elsewhere");
            // Queued while draining: waits for the next frame.
            MainThreadDispatcher::Enqueue([&] { journal.push_back("follow-up"); });
        });
    });
    // Once the worker has ended, the work is surely queued, so the empty journal shows that
    // Enqueue did not run it on the calling thread.
    worker.join();
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_THAT(journal, ElementsAre("answer on main", "Update"));
    Step();
    // The follow-up waits a frame yet still comes before that frame's Update. Work that queues
    // itself again therefore cannot keep one frame draining forever.
    EXPECT_THAT(journal, ElementsAre("answer on main", "Update", "follow-up", "Update"));
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

// Keeps the two variables as they were before the test body ran and restores them in the
// destructor, so a failed assertion cannot leave them changed.
class AppInfo : public ::testing::Test {
protected:
    ~AppInfo() override {
        Application::Reset();
        Restore("XDG_DATA_HOME", xdg);
        Restore("HOME", home);
    }
    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        // An unset variable becomes nullopt, which keeps it apart from one set to an empty string.
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    // Also used by the tests to set up a case, where nullopt removes the variable.
    static void Restore(const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> xdg = Get("XDG_DATA_HOME");
    std::optional<std::string> home = Get("HOME");
};

TEST_F(AppInfo, TheDataDirectoryComesFromTheOptionThenXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> option;
        std::filesystem::path expected;
    };
    // The first row has all three sources and the option wins, used as it is, while the XDG and
    // home paths gain a hideout folder. With no source at all the result is an empty path, which
    // callers have to expect.
    const Case cases[] = {
        {"/x", "/h", std::filesystem::path("/opt/d"), "/opt/d"},
        {"/x", "/h", std::nullopt, "/x/hideout"},
        {nullptr, "/h", std::nullopt, "/h/.local/share/hideout"},
        {"relative", "/h", std::nullopt, "/h/.local/share/hideout"},  // ignored, as XDG says
        {nullptr, nullptr, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The null check comes first because building a std::string from a null pointer is
        // undefined.
        Restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        Restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        EXPECT_EQ(Application::ResolveDataDirectory(c.option), c.expected);
    }
}

TEST_F(AppInfo, IdentityAndFrameSettings) {
    EXPECT_EQ(Application::productName(), "Hideout");
    EXPECT_EQ(Application::version(), AppSettings::kVersion);
    EXPECT_FALSE(Application::identifier().empty());
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not kept as given: it reads back as -1.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_GT(Application::refreshRate(), 0);
}

TEST_F(AppInfo, LinksGoToTheOpenerAsTheyAre) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The spaces and the semicolon arrive unchanged, so any escaping is up to the caller.
    Application::OpenURL("mailto:a@b.c?subject=a b; rm -rf /");
    EXPECT_THAT(opened, ElementsAre("mailto:a@b.c?subject=a b; rm -rf /"));
}

TEST(DiagnosticLog, TheGlobalSwitchSilencesEverything) {
    LogCapture capture;
    Debug::Log("one");
    Debug::SetLogEnabled(false);
    Debug::LogError("dropped");
    // The switch is global, so it has to be back on before later tests log; "two" shows that it
    // took effect.
    Debug::SetLogEnabled(true);
    Debug::LogWarning("two");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "one");
    EXPECT_EQ(capture.lines()[1].type, LogType::Warning);
}

}  // namespace
}  // namespace hideout::test
