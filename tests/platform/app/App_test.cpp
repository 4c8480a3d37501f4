/*
 * Tests the application layer: work handed to the main thread, the data directory, identity and
 * frame settings, links and the log switch. A worker's closure and a link's failure both wait in
 * MainThreadDispatcher's queue until a frame or an explicit Drain runs them. Application, the
 * environment and the log switch belong to the whole process, so what a test changes there is put
 * back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/app/AppSettings.h"
#include "platform/app/Application.h"
#include "platform/app/MainThreadDispatcher.h"
#include "support/HeadlessFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;

// Attaching ties the queue to the fixture's engine, so a Step drains it. The link tests below have
// no engine and call Drain themselves.
class Dispatcher : public HeadlessFixture {
protected:
    Dispatcher() { MainThreadDispatcher::Attach(*engine); }
};

TEST_F(Dispatcher, WorkFromOtherThreadsRunsOnTheMainThreadBeforeTheNextUpdate) {
    struct Probe : Component {
        Journal* j = nullptr;
        void Update() override { j->push_back("Update"); }
    };
    GameObject::Create("p").AddComponent<Probe>().j = &journal;
    const auto mainThread = std::this_thread::get_id();
    std::thread worker([&] {
        MainThreadDispatcher::Enqueue([&] {
            journal.push_back(std::this_thread::get_id() == mainThread ? "answer on main"
                                                                       : "answer elsewhere");
            // Queued while draining: waits for the next frame.
            MainThreadDispatcher::Enqueue([&] { journal.push_back("follow-up"); });
        });
    });
    // Joined first, so the closure is surely queued and the empty journal proves that Enqueue runs
    // nothing itself. Without the join, the Step could come too early and find no work.
    worker.join();
    EXPECT_TRUE(journal.empty());
    Step();
    // A drain that ran until the queue was empty would show "follow-up" here already, and work
    // that queues itself again could then hold up a frame forever.
    EXPECT_THAT(journal, ElementsAre("answer on main", "Update"));
    Step();
    EXPECT_THAT(journal, ElementsAre("answer on main", "Update", "follow-up", "Update"));
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

// The saved values are read while the fixture is built, before a test body can change them. An
// unset variable is kept as nullopt, so the destructor unsets it again instead of leaving it
// empty.
class AppInfo : public ::testing::Test {
protected:
    ~AppInfo() override {
        Application::Reset();
        Restore("XDG_DATA_HOME", xdg);
        Restore("HOME", home);
    }
    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        // Copied at once, because a later setenv may invalidate the pointer getenv returned.
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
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
    // The option is taken as it stands, while the variables get a subdirectory: "/x" gives
    // "/x/hideout". With no source left the result is an empty path, not a made-up place.
    const Case cases[] = {
        {"/x", "/h", std::filesystem::path("/opt/d"), "/opt/d"},
        {"/x", "/h", std::nullopt, "/x/hideout"},
        {nullptr, "/h", std::nullopt, "/h/.local/share/hideout"},
        {"relative", "/h", std::nullopt, "/h/.local/share/hideout"},  // ignored, as XDG says
        {nullptr, nullptr, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Restore serves as a setter here; a null entry unsets the variable, so nothing leaks in
        // from the case before.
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
    Application::SetTargetFrameRate(0);
    // Zero is not kept as a rate, so code that reads it back must expect a negative value.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_GT(Application::refreshRate(), 0);
}

TEST_F(AppInfo, LinksGoToTheOpenerAsTheyAre) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Spaces and a semicolon would split this in a shell; the opener must get it as one string,
    // neither cut nor escaped.
    Application::OpenURL("mailto:a@b.c?subject=a b; rm -rf /");
    EXPECT_THAT(opened, ElementsAre("mailto:a@b.c?subject=a b; rm -rf /"));
}

// The real opener: xdg-open's exit status is all it says, and a failure (no program for the
// scheme, or none at all) must come back to the caller, on the main thread, never inside
// its own call. Fake xdg-opens on the PATH stand in for the desktop's.
TEST_F(AppInfo, ALinkNoProgramTookIsToldOnTheMainThread) {
    struct Case {
        const char* name;
        const char* script;  // none: no xdg-open on the PATH
        bool fails;
    };
    const Case cases[] = {
        {"a program took it", "exit 0", false},
        {"no program for the scheme", "exit 3", true},
        {"the program failed", "exit 4", true},
        {"no xdg-open", nullptr, true},
    };
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("hideout-opener");
        const std::filesystem::path ran = dir.Path() / "ran";
        if (c.script) {
            // The fake leaves `ran` behind as proof that it was started. It uses the shell's own
            // `: >` because the PATH below holds nothing but this directory, so a program such as
            // touch would not be found.
            std::ofstream(dir.Path() / "xdg-open") << "#!/bin/sh\n: > '" << ran.string() << "'\n"
                                                   << c.script << "\n";
            std::filesystem::permissions(dir.Path() / "xdg-open",
                                         std::filesystem::perms::owner_all);
        }
        // With only this directory on the PATH, the last case cannot find the desktop's real
        // xdg-open.
        setenv("PATH", dir.Path().c_str(), 1);
        LogCapture log;
        int failures = 0;
        Application::OpenURL("https://example.com/a b", [&] { ++failures; });
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(failures, 0) << "never inside the call";
        // The reaper answers once the program has exited; a taken link leaves nothing queued.
        for (int i = 0; i < 200 && MainThreadDispatcher::Pending() == 0 &&
                        !(c.script && !c.fails && std::filesystem::exists(ran));
             ++i) {
            // At most 200 naps of 10 ms, about two seconds, so an answer that never comes fails
            // the check below instead of hanging the test.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // `ran` appears before the script exits, so a failure reported by mistake could still be
        // on its way. The pause gives it time to be queued and counted.
        if (!c.fails) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        MainThreadDispatcher::Drain();
        EXPECT_EQ(failures, c.fails ? 1 : 0);
        if (c.script) {
            EXPECT_TRUE(std::filesystem::exists(ran));
        }
    }
}

// A replaced opener that refuses is told the same way.
TEST_F(AppInfo, ARefusingOpenerIsToldAtTheNextDrain) {
    Application::SetUrlOpener([](const std::string&) { return false; });
    int failures = 0;
    Application::OpenURL("mailto:a@b.c", [&] { ++failures; });
    // The refusal is known at once, yet the callback still waits for the drain, so callers need
    // not expect it inside their own call.
    EXPECT_EQ(failures, 0);
    MainThreadDispatcher::Drain();
    EXPECT_EQ(failures, 1);
}

TEST(DiagnosticLog, TheGlobalSwitchSilencesEverything) {
    LogCapture capture;
    Debug::Log("one");
    Debug::SetLogEnabled(false);
    Debug::LogError("dropped");
    // Switched back on before the checks, since a failed ASSERT leaves the test at once and later
    // tests would log nothing. "dropped" is lost for good, not held back, so "two" is the second
    // line captured.
    Debug::SetLogEnabled(true);
    Debug::LogWarning("two");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "one");
    EXPECT_EQ(capture.lines()[1].type, LogType::Warning);
}

}  // namespace
}  // namespace hideout::test
