/*
 * Checks AppHelper's URL escaping and the links it opens, with the platform opener replaced by one
 * that records each URL and reports success, so no browser or mail program starts. A link that
 * Application turns down never reaches the recorder and shows only in the log.
 */
#include "framework/util/AppHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/APP_CONFIG.h"
#include "platform/app/Application.h"
#include "support/LogCapture.h"

namespace hideout::test {
namespace {

class AppHelperTest : public ::testing::Test {
protected:
    AppHelperTest() {
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener captures `this` and sits in static state, so Application is reset before `opened`
    // is destroyed.
    ~AppHelperTest() override { Application::Reset(); }
    std::vector<std::string> opened;
};

TEST_F(AppHelperTest, EscapingWritesSpacesAsPercentTwentyAndEscapesEverythingElse) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Review Hide Out", "Review%20Hide%20Out"},
        {"a+b", "a%2Bb"},  // a literal plus stays a plus
        {"-_.*~", "-_.*%7E"},
        {"\n\nx&y=z?", "%0A%0Ax%26y%3Dz%3F"},
        {"caf\xC3\xA9", "caf%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string escaped = AppHelper::MyEscapeURL(c.in);
        EXPECT_EQ(escaped, c.out);
        // Form encoding would write a space as '+', which a mail program may show as a plus.
        EXPECT_EQ(escaped.find('+'), std::string::npos);
    }
}

TEST_F(AppHelperTest, TheLinksOpenThroughThePlatformOpener) {
    const std::string store = AppHelper::GetAppUrl();
    const std::string id = "?id=" + Application::identifier();
    // Guards the subtraction below: with a URL shorter than the id it would wrap around and substr
    // would throw.
    ASSERT_GE(store.size(), id.size());
    EXPECT_EQ(store.substr(store.size() - id.size()), id) << store;

    AppHelper::GoToPolicyLink();
    AppHelper::SendEmail();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], APP_CONFIG::PolycyLink);
    const std::string mail = "mailto:" + APP_CONFIG::SupportEmail +
                             "?subject=Review%20Hideout&body=%0A%0A%0A" +
                             AppHelper::MyEscapeURL(Application::deviceModel()) + "-V" +
                             AppHelper::MyEscapeURL(Application::version());
    EXPECT_EQ(opened[1], mail);
}

TEST_F(AppHelperTest, ALinkWithoutASchemeIsRefusedSoItCannotPassForAnOption) {
    LogCapture log;
    // A scheme is a letter, then letters, digits, '+', '-' or '.', up to a colon; "1ab:c" fails on
    // its first character.
    for (const char* bad : {"--help", "", ":x", "1ab:c", "no scheme"}) {
        Application::OpenURL(bad);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count("a link starts with its scheme"), 5);
}

}  // namespace
}  // namespace hideout::test
