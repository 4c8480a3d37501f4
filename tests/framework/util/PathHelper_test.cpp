/*
 * Checks the paths and URLs built for cached files, saved files and bundled data. Environment
 * variables belong to the whole process, so the test sets them through ScopedEnv, which remembers
 * the earlier value and puts it back when its scope ends.
 */
#include "framework/util/PathHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app/Application.h"

namespace hideout::test {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed below.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was missing is unset again rather than left empty, so code that tells
        // the two apart sees no change.
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PathHelper, TheCacheIsUnderXdgCacheHomeElseUnderHomeAndSavesUnderTheDataDirectory) {
    // Held for the whole test, so the fallback rows have a known answer under /home/player.
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        std::optional<std::string> xdg;
        const char* path;
    };
    const Case cases[] = {{"/var/cache", "/var/cache/hideout/a.png"},
                          {std::nullopt, "/home/player/.cache/hideout/a.png"},
                          {"", "/home/player/.cache/hideout/a.png"},
                          // Relative values are to be ignored, as the XDG rules say.
                          {"cache", "/home/player/.cache/hideout/a.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        // Lives for one pass of the loop, so no case sees the value of the one before.
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(PathHelper::GetTempPath("a.png"), c.path);
    }

    Application::SetPersistentDataPath("/data/hideout");
    EXPECT_EQ(PathHelper::GetLocalPath("prefs.sqlite3"), "/data/hideout/prefs.sqlite3");
    EXPECT_EQ(PathHelper::loadUrl("/tmp/x.json"), "file:///tmp/x.json");
    ScopedEnv data("HIDEOUT_DATA_DIR", "/opt/hideout/data");
    EXPECT_EQ(PathHelper::StreamingURL(), "jar:file:///opt/hideout/data!/assets/");
    Application::Reset();
}

}  // namespace
}  // namespace hideout::test
