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

// Numbers are plain decimal within each option's range, and a refusal names the option, the
// range and what was given, exactly.
TEST(CommandLine, EveryRefusedValueNamesItsOptionAndRange) {
    const std::string level = "hideout: --level takes a whole number from 1 to 9999, not ";
    const std::string frames = "hideout: --frames takes a whole number from 1 to 1000000000, not ";
    const std::string seed = "hideout: --seed takes a whole number from 0 to 4294967295, not ";
    const std::string rounds = "hideout: --rounds takes a whole number from 1 to 1000, not ";
    const std::string help = " (see --help)\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--level", "0"}, level + "'0'" + help},
        {{"--level", "10000"}, level + "'10000'" + help},
        {{"--level", "2147483647"}, level + "'2147483647'" + help},
        {{"--level", "99999999999"}, level + "'99999999999'" + help},
        {{"--level", "abc"}, level + "'abc'" + help},
        {{"--level", "0x10"}, level + "'0x10'" + help},
        {{"--level", "+5"}, level + "'+5'" + help},
        {{"--level", "-1"}, level + "'-1'" + help},
        {{"--level", " 5"}, level + "' 5'" + help},
        {{"--level", "5\n"}, level + "'5\\x0a'" + help},
        {{"--frames", "0"}, frames + "'0'" + help},
        {{"--frames", "99999999999999999999"}, frames + "'99999999999999999999'" + help},
        {{"--frames", "1e3"}, frames + "'1e3'" + help},
        {{"--seed", ""}, seed + "''" + help},
        {{"--seed", "4294967296"}, seed + "'4294967296'" + help},
        {{"--seed", "-1"}, seed + "'-1'" + help},
        {{"--autoplay", "--rounds", "0"}, rounds + "'0'" + help},
        {{"--autoplay", "--rounds", "1001"}, rounds + "'1001'" + help},
        {{"--role", "run"}, "hideout: --role takes hide or seek, not 'run'" + help},
        {{"--ads", "yes"}, "hideout: --ads takes grant, decline or unavailable, not 'yes'" + help},
        {{"--headless", "--ads"}, "hideout: --ads needs grant, decline or unavailable" + help},
        // Else read as no files at all, which checks every level.
        {{"--validate-levels", ""}, "hideout: --validate-levels takes level files, not ''" + help},
        {{"--validate-levels", "a.json", ""},
         "hideout: --validate-levels takes level files, not ''" + help},
        {{"--headless", "--frames"},
         "hideout: --frames needs a whole number from 1 to 1000000000" + help},
        {{"--headless", "--role"}, "hideout: --role needs hide or seek" + help},
        {{"--headless", "--data-dir"}, "hideout: --data-dir needs a directory" + help},
        {{"--json", "--validate-levels="},
         "hideout: --validate-levels takes level files, not ''" + help},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
        const Parsed p = Parse(args);
        EXPECT_EQ(p.code, 2);
        EXPECT_EQ(p.err, message);
    }
    // The ends of each range are in it; leading zeros are still decimal.
    const Parsed ends = Parse({"--level", "9999", "--frames", "1000000000", "--seed", "0"});
    ASSERT_EQ(ends.code, -1) << ends.err;
    EXPECT_EQ(ends.options.level, 9999);
    EXPECT_EQ(ends.options.frames, 1000000000);
    EXPECT_EQ(ends.options.seed, 0u);
    EXPECT_EQ(Parse({"--level", "010"}).options.level, 10);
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
    EXPECT_FALSE(p.options.fixedStep);
    EXPECT_TRUE(Parse({"--fixed-step"}).options.fixedStep);
    EXPECT_FALSE(p.options.ads);
    for (const auto& [text, choice] :
         {std::pair{"grant", AdsChoice::Grant}, std::pair{"decline", AdsChoice::Decline},
          std::pair{"unavailable", AdsChoice::Unavailable}}) {
        EXPECT_EQ(Parse({"--ads", text}).options.ads, choice) << text;
    }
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
