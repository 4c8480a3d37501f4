#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace hideout {
namespace {

struct Parsed {
    int code;
    Options options;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "hideout");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    p.code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, BadUsageExitsTwoWithOneErrorLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "x"},
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--seed", "-1"},
        {"--seed", "abc"},
        {"--data-dir", ""},
        {"--seed", "4294967296"},
        {"stray"},
        {"--role", "run"},
        {"--role"},
        {"--rounds", "2"},
        {"--autoplay", "--rounds", "0"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const Parsed p = Parse(args);
        EXPECT_EQ(p.code, 2);
        EXPECT_TRUE(p.out.empty());
        ASSERT_FALSE(p.err.empty());
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
        EXPECT_EQ(p.err.rfind("hideout: ", 0), 0u);
    }
}

TEST(CommandLine, OptionsAreReadIntoTheirFields) {
    const Parsed p = Parse({"--headless", "--frames", "600", "--seed", "4294967295", "--data-dir",
                            "/tmp/x", "--reset", "--json"});
    ASSERT_EQ(p.code, -1) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 600);
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_TRUE(p.options.reset);
    EXPECT_TRUE(p.options.json);
    EXPECT_TRUE(p.options.role.empty());
    const Parsed bot = Parse({"--autoplay", "--rounds", "3"});
    ASSERT_EQ(bot.code, -1) << bot.err;
    EXPECT_TRUE(bot.options.autoplay);
    EXPECT_EQ(bot.options.rounds, 3);
    EXPECT_EQ(Parse({"--autoplay"}).options.rounds, 1);
    for (const char* role : {"hide", "seek"}) {
        const Parsed r = Parse({"--role", role});
        ASSERT_EQ(r.code, -1) << r.err;
        EXPECT_EQ(r.options.role, role);
    }

    const Parsed files = Parse({"--validate-levels", "a.json", "b.json"});
    ASSERT_EQ(files.code, -1) << files.err;
    EXPECT_TRUE(files.options.validateLevels);
    EXPECT_EQ(files.options.levelFiles.size(), 2u);
    const Parsed all = Parse({"--validate-levels"});
    ASSERT_EQ(all.code, -1) << all.err;
    EXPECT_TRUE(all.options.validateLevels);
    EXPECT_TRUE(all.options.levelFiles.empty());

    const Parsed none = Parse({});
    ASSERT_EQ(none.code, -1);
    EXPECT_FALSE(none.options.frames);
    EXPECT_FALSE(none.options.seed);
    EXPECT_FALSE(none.options.dataDir);
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheGame) {
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option :
         {"--headless", "--frames", "--seed", "--data-dir", "--reset", "--json",
          "--validate-levels", "--level", "--screenshot", "--version", "--help"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("Hideout ", 0), 0u);
}

}  // namespace
}  // namespace hideout
