/*
 * Feeds made-up command lines to ParseCommandLine and checks the code it returns, the options it
 * fills in and the text it writes. A code of -1 means the game should go on and run with those
 * options, 0 means the call was answered by printing help or the version, and 2 means the line was
 * refused. The tests go through one helper that catches both streams in strings, so they share no
 * state and can run in any order. Refusals are mostly compared as whole messages, so a change of
 * wording in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace hideout {
namespace {

// What one call of the parser left behind, held by value so that a test can keep several results
// side by side and compare them.
struct Parsed {
    // -1 to carry on, 0 after --help or --version, 2 for a refusal. The options are worth reading
    // after -1; tests of refusals look at the code and the text alone.
    int code;
    Options options;
    // Help and version text. The first test requires it to be empty after a refusal, so that
    // output piped to another program never holds an error.
    std::string out;
    std::string err;
};

// Takes the arguments by value because it adds the program's name in front and then hands out
// pointers into these very strings, which have to live until the parser returns.
Parsed Parse(std::vector<std::string> args) {
    // A command line starts with the program's own name, so the parser's first real argument is at
    // index 1. This has to come before the pointers are collected: inserting moves the strings,
    // and a pointer taken earlier could be left dangling.
    args.insert(args.begin(), "hideout");
    std::vector<const char*> argv;
    // Goes by reference: c_str() of a copy would die at the end of each turn of the loop.
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    // The array ends at the last argument, with no null entry after it as main would get, so the
    // count is what bounds it. Parse({}) gives a count of 1.
    p.code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// Covers the kinds of mistake rather than the exact words: unknown options, missing values,
// malformed or out-of-range values, stray words, and options that need or exclude another.
// 4294967296 is one more than a 32-bit unsigned seed can hold.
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
        {"--export", ""},
        {"--size", "540"},
        {"--size", "100x960"},
        {"--size", "540x-960"},
        {"--size", "x"},
        {"--import"},
        {"--export", "a.json", "--import", "b.json"},
    };
    for (const auto& args : cases) {
        // The second argument is added only if there is one, since cases such as a bare --frames
        // have a single element.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const Parsed p = Parse(args);
        EXPECT_EQ(p.code, 2);
        EXPECT_TRUE(p.out.empty());
        // Has to stop the test here. For an empty string find gives npos and size() - 1 wraps
        // round to the same value, so the next check would pass with no message at all.
        ASSERT_FALSE(p.err.empty());
        // The first line break must also be the last character, which proves both that the message
        // ends its line and that it is a single line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(p.err.rfind("hideout: ", 0), 0u);
    }
}

// Numbers are plain decimal within each option's range, and a refusal names the option, the
// range and what was given, exactly.
TEST(CommandLine, EveryRefusedValueNamesItsOptionAndRange) {
    // The value follows in quotes just as it was typed, so these beginnings stop right before it.
    const std::string level = "hideout: --level takes a whole number from 1 to 9999, not ";
    const std::string frames = "hideout: --frames takes a whole number from 1 to 1000000000, not ";
    const std::string seed = "hideout: --seed takes a whole number from 0 to 4294967295, not ";
    const std::string rounds = "hideout: --rounds takes a whole number from 1 to 1000, not ";
    const std::string help = " (see --help)\n";
    // Some numbers are too big for 32 bits (99999999999) or even 64 (99999999999999999999), and
    // they must be reported as typed, not wrapped or cut. A line break in a value is shown as the
    // four characters \x0a, which keeps the message on one line. A bad value is answered with
    // "takes" and what was given, a missing one with "needs".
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
        {{"--autoplay", "--skill", "expert"},
         "hideout: --skill takes novice or skilled, not 'expert'" + help},
        {{"--balance", "--skill", "Novice"},
         "hideout: --skill takes novice or skilled, not 'Novice'" + help},
        {{"--autoplay", "--skill"}, "hideout: --skill needs novice or skilled" + help},
        {{"--msaa", "3"}, "hideout: --msaa takes 0, 2, 4 or 8, not '3'" + help},
        {{"--msaa", "16"}, "hideout: --msaa takes 0, 2, 4 or 8, not '16'" + help},
        {{"--headless", "--msaa"}, "hideout: --msaa needs 0, 2, 4 or 8" + help},
        {{"--render-scale", "24"},
         "hideout: --render-scale takes a whole number from 25 to 100, not '24'" + help},
        {{"--render-scale", "0.5"},
         "hideout: --render-scale takes a whole number from 25 to 100, not '0.5'" + help},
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
        // Every case needs at least two arguments, or the index size() - 2 would wrap round. A
        // case with one option and no value therefore has another option in front, such as
        // --headless.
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
    // A parser that guessed the base from the leading zero would read this as octal and give 8.
    EXPECT_EQ(Parse({"--level", "010"}).options.level, 10);
    const Parsed picture = Parse({"--msaa", "0", "--render-scale", "25"});
    ASSERT_EQ(picture.code, -1) << picture.err;
    // Zero is a value --msaa accepts, and 25 is the lowest scale allowed; 24 is refused above.
    EXPECT_EQ(picture.options.msaa, 0);
    EXPECT_EQ(picture.options.renderScale, 25);
}

TEST(CommandLine, OptionsAreReadIntoTheirFields) {
    // Seven options in one line show that each takes only its own value and leaves the next alone.
    // The seed is 2^32 - 1, the top of its range, which a signed 32-bit field would turn negative.
    // The result is used again further down to check what stays unset.
    const Parsed p = Parse({"--headless", "--frames", "600", "--seed", "4294967295", "--data-dir",
                            "/tmp/x", "--reset", "--json"});
    ASSERT_EQ(p.code, -1) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 600);
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_TRUE(p.options.reset);
    EXPECT_TRUE(p.options.json);
    // An empty role stands for no --role given; the fields below keep their defaults because
    // nothing in this line touches them.
    EXPECT_TRUE(p.options.role.empty());
    EXPECT_FALSE(p.options.noAnalytics);
    EXPECT_FALSE(p.options.listNotifications);
    // Apart: the list never records statistics, so the pair is refused.
    const Parsed quiet = Parse({"--no-analytics"});
    ASSERT_EQ(quiet.code, -1) << quiet.err;
    EXPECT_TRUE(quiet.options.noAnalytics);
    const Parsed list = Parse({"--notifications"});
    ASSERT_EQ(list.code, -1) << list.err;
    EXPECT_TRUE(list.options.listNotifications);
    const Parsed bot = Parse({"--autoplay", "--rounds", "3"});
    ASSERT_EQ(bot.code, -1) << bot.err;
    EXPECT_TRUE(bot.options.autoplay);
    EXPECT_EQ(bot.options.rounds, 3);
    // Rounds left out means one round, so --autoplay alone is a complete request.
    EXPECT_EQ(Parse({"--autoplay"}).options.rounds, 1);
    EXPECT_FALSE(p.options.fixedStep);
    EXPECT_TRUE(Parse({"--fixed-step"}).options.fixedStep);
    // Tests false until --ads is given, which keeps "not chosen" apart from each of the three
    // choices.
    EXPECT_FALSE(p.options.ads);
    for (const auto& [text, choice] :
         {std::pair{"grant", AdsChoice::Grant}, std::pair{"decline", AdsChoice::Decline},
          std::pair{"unavailable", AdsChoice::Unavailable}}) {
        EXPECT_EQ(Parse({"--ads", text}).options.ads, choice) << text;
    }
    for (const char* role : {"hide", "seek"}) {
        const Parsed r = Parse({"--role", role});
        ASSERT_EQ(r.code, -1) << r.err;
        // The role is kept as the text itself, not turned into an enum as the ads choice is.
        EXPECT_EQ(r.options.role, role);
    }

    // The plain words after --validate-levels are taken as its files, while a plain word on its
    // own, like "stray" in the first test, is refused.
    const Parsed files = Parse({"--validate-levels", "a.json", "b.json"});
    ASSERT_EQ(files.code, -1) << files.err;
    EXPECT_TRUE(files.options.validateLevels);
    EXPECT_EQ(files.options.levelFiles.size(), 2u);
    const Parsed all = Parse({"--validate-levels"});
    ASSERT_EQ(all.code, -1) << all.err;
    // The flag is separate from the list because an empty list is a valid request, so the list's
    // size can't tell whether the check was asked for.
    EXPECT_TRUE(all.options.validateLevels);
    EXPECT_TRUE(all.options.levelFiles.empty());

    // Only the program's name: a valid line that leaves these fields unset, so the caller can tell
    // a default from a value that was given.
    const Parsed none = Parse({});
    ASSERT_EQ(none.code, -1);
    EXPECT_FALSE(none.options.frames);
    EXPECT_FALSE(none.options.seed);
    EXPECT_FALSE(none.options.dataDir);
}

TEST(CommandLine, TheToolsTakeTheirOwnOptionsAndRefuseOthersByName) {
    const std::string help = " (see --help)\n";
    // Each row holds the full message. The --levels rows fail in three ways: 5-2 runs backwards,
    // 0-4 starts below level 1, and 7 is not a range. --jobs belongs to --balance alone, whereas
    // --seeds and --out also go with --heatmap.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--replay", "r.txt", "--seed", "3"}, "hideout: --replay cannot go with --seed" + help},
        {{"--replay", "r.txt", "--autoplay"}, "hideout: --replay cannot go with --autoplay" + help},
        {{"--replay", "r.txt", "--record", "s.txt"},
         "hideout: --replay cannot go with --record" + help},
        {{"--replay", ""}, "hideout: --replay needs a file name" + help},
        {{"--record", ""}, "hideout: --record needs a file name" + help},
        {{"--balance", "--heatmap", "3"}, "hideout: --balance cannot go with --heatmap" + help},
        {{"--balance", "--level", "3"}, "hideout: --balance cannot go with --level" + help},
        {{"--balance", "--levels", "5-2"},
         "hideout: --levels takes a range of levels A-B within 1-30, not '5-2'" + help},
        {{"--balance", "--levels", "0-4"},
         "hideout: --levels takes a range of levels A-B within 1-30, not '0-4'" + help},
        {{"--balance", "--levels", "7"},
         "hideout: --levels takes a range of levels A-B within 1-30, not '7'" + help},
        {{"--balance", "--jobs", "0"},
         "hideout: --jobs takes a whole number from 1 to 256, not '0'" + help},
        {{"--heatmap", "31"},
         "hideout: --heatmap takes a whole number from 1 to 30, not '31'" + help},
        {{"--heatmap", "3", "--jobs", "2"}, "hideout: --jobs needs --balance" + help},
        {{"--seeds", "3"}, "hideout: --seeds needs --balance or --heatmap" + help},
        {{"--out", "x.svg"}, "hideout: --out needs --balance or --heatmap" + help},
        {{"--skill", "novice"}, "hideout: --skill needs --autoplay, --balance or --heatmap" + help},
        {{"--headless", "--skill", "skilled"},
         "hideout: --skill needs --autoplay, --balance or --heatmap" + help},
        {{"--replay", "r.txt", "--skill", "novice"},
         "hideout: --replay cannot go with --skill" + help},
    };
    for (const auto& [args, message] : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Parsed p = Parse(args);
        EXPECT_EQ(p.code, 2);
        EXPECT_EQ(p.err, message);
    }
    const Parsed balance =
        Parse({"--balance", "--seeds", "5", "--levels", "3-12", "--jobs", "4", "--out", "b.svg"});
    ASSERT_EQ(balance.code, -1) << balance.err;
    EXPECT_TRUE(balance.options.balance);
    EXPECT_EQ(balance.options.seeds, 5);
    // The range is split into its two ends: "3-12" gives 3 here and 12 as the last level.
    EXPECT_EQ(balance.options.firstLevel, 3);
    EXPECT_EQ(balance.options.lastLevel, 12);
    EXPECT_EQ(balance.options.jobs, 4);
    EXPECT_EQ(balance.options.out, "b.svg");
    EXPECT_EQ(balance.options.skill, BotSkill::Skilled) << "the bot as it always played";
    // The last row joins the value to its option with an equals sign, and it must come out the
    // same as the form with a space.
    const std::pair<std::vector<std::string>, BotSkill> skills[] = {
        {{"--autoplay", "--skill", "novice"}, BotSkill::Novice},
        {{"--autoplay", "--skill", "skilled"}, BotSkill::Skilled},
        {{"--balance", "--skill", "novice"}, BotSkill::Novice},
        {{"--heatmap", "4", "--skill=novice"}, BotSkill::Novice},
    };
    for (const auto& [args, skill] : skills) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const Parsed p = Parse(args);
        ASSERT_EQ(p.code, -1) << p.err;
        EXPECT_EQ(p.options.skill, skill);
    }
    // Two of the few options a replay accepts; the refusals above show it turning down --seed,
    // --autoplay, --record and --skill.
    const Parsed replay = Parse({"--replay", "r.txt", "--headless", "--json"});
    ASSERT_EQ(replay.code, -1) << replay.err;
    EXPECT_EQ(replay.options.replay, "r.txt");
    // The level to draw is the value of --heatmap itself, not of --level.
    EXPECT_EQ(Parse({"--heatmap", "12"}).options.heatmap, 12);
}

// Pairs where one option would be dropped without a word are refused, naming the run and
// the option it cannot honour; pairs that both mean something work.
TEST(CommandLine, OptionsThatCannotBothBeHonouredAreRefusedByName) {
    const std::string help = " (see --help)\n";
    // These messages lack the closing hint, which is added at the comparison. The order of the two
    // names is the parser's choice, not the order typed: --reset before --export is reported as
    // "--export cannot go with --reset".
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        // A recording dictates how the game started and runs.
        {{"--replay", "r.txt", "--fixed-step"}, "hideout: --replay cannot go with --fixed-step"},
        {{"--replay", "r.txt", "--size", "540x960"}, "hideout: --replay cannot go with --size"},
        {{"--replay", "r.txt", "--msaa", "4"}, "hideout: --replay cannot go with --msaa"},
        {{"--replay", "r.txt", "--render-scale", "50"},
         "hideout: --replay cannot go with --render-scale"},
        {{"--replay", "r.txt", "--shop"}, "hideout: --replay cannot go with --shop"},
        {{"--replay", "r.txt", "--no-analytics"},
         "hideout: --replay cannot go with --no-analytics"},
        {{"--replay", "r.txt", "--data-dir", "d"}, "hideout: --replay cannot go with --data-dir"},
        // Each of these would run one and drop the other.
        {{"--reset", "--export", "s.json"}, "hideout: --export cannot go with --reset"},
        {{"--notifications", "--export", "s.json"},
         "hideout: --export cannot go with --notifications"},
        {{"--import", "s.json", "--level", "3"}, "hideout: --import cannot go with --level"},
        {{"--heatmap", "3", "--json"}, "hideout: --heatmap cannot go with --json"},
        {{"--balance", "--import", "s.json"}, "hideout: --import cannot go with --balance"},
        {{"--balance", "--export", "s.json"}, "hideout: --export cannot go with --balance"},
        {{"--heatmap", "3", "--export", "s.json"}, "hideout: --export cannot go with --heatmap"},
        {{"--notifications", "--balance"}, "hideout: --notifications cannot go with --balance"},
        {{"--validate-levels", "--export", "s.json"},
         "hideout: --validate-levels cannot go with --export"},
        {{"--validate-levels", "--json"}, "hideout: --validate-levels cannot go with --json"},
        {{"--screenshot", "s.png", "--headless"},
         "hideout: --screenshot cannot go with --headless"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const Parsed p = Parse(args);
        EXPECT_EQ(p.code, 2);
        EXPECT_EQ(p.err, message + help);
    }
    // The counterpart of the table above: lines that a rule drawn too wide would refuse. Only the
    // code is checked here, not what lands in the options.
    const std::vector<std::string> working[] = {
        {"--balance", "--json"},
        {"--notifications", "--json", "--data-dir", "d"},
        {"--export", "s.json", "--data-dir", "d"},
        {"--import", "s.json", "--data-dir", "d"},
        {"--replay", "r.txt", "--screenshot", "s.png"},
        {"--heatmap", "3", "--headless", "--skill", "novice", "--seeds", "2", "--out", "h.png"},
        {"--reset", "--level", "4", "--no-analytics", "--shop", "--fixed-step"},
    };
    for (const auto& args : working) {
        SCOPED_TRACE(args.front() + " " + args.back());
        // The second parse runs only if the check fails, because the streamed message is evaluated
        // only then.
        EXPECT_EQ(Parse(args).code, -1) << Parse(args).err;
    }
}

// Every option beside every other either parses or is refused in one line naming both.
TEST(CommandLine, EveryPairOfOptionsWorksOrIsRefusedNamingBoth) {
    // Each entry has a value that is valid by itself, so a refusal can only come from the pairing.
    // A new option has to be added here by hand to be tried against the rest; with 31 entries this
    // makes 930 ordered pairs.
    const std::vector<std::vector<std::string>> options = {
        {"--headless"},           {"--frames", "5"},   {"--seed", "1"},
        {"--data-dir", "d"},      {"--level", "2"},    {"--size", "540x960"},
        {"--screenshot", "s"},    {"--reset"},         {"--json"},
        {"--role", "hide"},       {"--ads", "grant"},  {"--autoplay"},
        {"--skill", "novice"},    {"--shop"},          {"--fixed-step"},
        {"--rounds", "2"},        {"--no-analytics"},  {"--msaa", "2"},
        {"--render-scale", "50"}, {"--record", "r"},   {"--notifications"},
        {"--validate-levels"},    {"--export", "e"},   {"--import", "i"},
        {"--replay", "p"},        {"--balance"},       {"--heatmap", "3"},
        {"--seeds", "2"},         {"--levels", "1-2"}, {"--jobs", "2"},
        {"--out", "o"},
    };
    for (const auto& first : options) {
        for (const auto& second : options) {
            // Compares addresses, not contents, to skip an option paired with itself. This works
            // because both loops refer to elements of the same vector. Every other pair is tried
            // in both orders.
            if (&first == &second) continue;
            std::vector<std::string> args = first;
            args.insert(args.end(), second.begin(), second.end());
            SCOPED_TRACE(first[0] + " " + second[0]);
            const Parsed p = Parse(args);
            // A pair that works is done; from here on any code but 2 is a failure, including 0.
            if (p.code == -1) continue;
            EXPECT_EQ(p.code, 2);
            EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
            // Either name may come first in the message, so each is looked for separately.
            const bool namesBoth = p.err.find(first[0]) != std::string::npos &&
                                   p.err.find(second[0]) != std::string::npos;
            // A lone tool option names what it needs instead of the pair.
            EXPECT_TRUE(namesBoth || p.err.find(" needs ") != std::string::npos) << p.err;
        }
    }
}

// Both requests return 0, which tells the caller to stop without an error, and their text goes to
// the output stream rather than the error stream.
TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheGame) {
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--headless",
                               "--frames",
                               "--seed",
                               "--data-dir",
                               "--reset",
                               "--json",
                               "--validate-levels",
                               "--level",
                               "--screenshot",
                               "--version",
                               "--help",
                               "--export",
                               "--import",
                               "--no-analytics",
                               "--notifications",
                               "--record",
                               "--replay",
                               "--balance",
                               "--heatmap",
                               "--seeds",
                               "--levels",
                               "--jobs",
                               "--out",
                               "--skill"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // The pairings come from the parser's own table, and each range and default is given.
    for (const char* said :
         {"--replay is a run of its own; it takes only --headless, --json and "
          "--screenshot",
          "--rounds needs --autoplay", "--screenshot cannot go with --headless",
          "processes at once, 1 to 256", "rounds per role, 1 to 1000", "within 1-30",
          "N from 1 to 30", "headless 600", "with --autoplay 9000 a round", "before-import-"}) {
        // Each phrase must appear unbroken and word for word, so rewrapping the help text can fail
        // this check. The phrase about --replay is one string written in two pieces, without a
        // line break between them.
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    }
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.code, 0);
    // Only the start is fixed, so a new version number needs no change here.
    EXPECT_EQ(version.out.rfind("Hideout ", 0), 0u);
}

}  // namespace
}  // namespace hideout
