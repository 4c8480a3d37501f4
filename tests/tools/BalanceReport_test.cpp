/*
 * Checks the balance tool at three depths: the arithmetic that folds bot rounds into rows, the SVG
 * drawn from those rows, and whole runs through RunBalance. The whole runs share a fixture that
 * points the options at a chart in a temporary folder, then keeps the exit code and the error text
 * of the latest run for the checks. Where RunHeatmap must behave the same way (a full disk, broken
 * data, an impossible output path), the same test body drives both tools by switching the options
 * between them.
 */
#include "tools/BalanceReport.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Quote.h"
#include "scenes/CatalogFile.h"
#include "scenes/LevelFile.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "tools/HeatmapReport.h"

namespace hideout {
namespace {

// The third field is fixed at 4 catches for every round; the last check of the test below reads it
// back as the row's target.
BotRoundResult Round(const char* result, int catches, double seconds) {
    return BotRoundResult{result, catches, 4, seconds};
}

// Six results for one level are read as two groups of three seeds, hide first. Of the hide rounds
// the "none" one counts as undecided and stays out of the means: catches (1 + 3) / 2 = 2, seconds
// (20 + 10) / 2 = 15, won 1 of 2. Its 9 catches and 99 seconds are large so that a leak into
// either mean shows.
TEST(SumBalance, WinRateAndMeansAreOverDecidedRoundsAndUnplayedOnesAreLeftOut) {
    // Level 3, Hide then Seek, three seeds each.
    const std::vector<BotRoundResult> rounds = {
        Round("won", 1, 20.0), Round("lost", 3, 10.0), Round("none", 9, 99.0),   // hide
        Round("won", 4, 8.0),  Round("won", 4, 12.0),  Round("lost", 2, 30.0)};  // seek
    // One flag per round, in the same order. The last is false, so the seek loss in that slot must
    // be ignored: two rounds, both won, give 1.0, where counting it would give 2 of 3.
    const std::vector<bool> played = {true, true, true, true, true, false};
    const std::vector<BalanceRow> rows = SumBalance(3, 3, 3, rounds, played);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].role, "hide");
    EXPECT_EQ(rows[0].rounds, 3);
    EXPECT_EQ(rows[0].undecided, 1);
    EXPECT_DOUBLE_EQ(rows[0].WinRate(), 0.5);
    EXPECT_DOUBLE_EQ(rows[0].meanCatches, 2.0);
    EXPECT_DOUBLE_EQ(rows[0].meanSeconds, 15.0);
    EXPECT_EQ(rows[1].role, "seek");
    EXPECT_EQ(rows[1].rounds, 2) << "the seed never played is not a loss";
    EXPECT_DOUBLE_EQ(rows[1].WinRate(), 1.0);
    EXPECT_EQ(rows[1].target, 4);
}

// Starts each test from a small run, level 1 with two seeds; tests widen it through `options`
// before calling Run.
class BalanceRun : public ::testing::Test {
protected:
    BalanceRun() {
        options.balance = true;
        options.firstLevel = options.lastLevel = 1;
        options.seeds = 2;
        options.out = dir / "chart.svg";
    }
    // Runs before the members are destroyed, so the temporary folder still exists while the
    // application is reset.
    ~BalanceRun() override { Application::Reset(); }
    // Returns standard output and leaves the exit code and error text in `code` and `err`. The
    // error text is emptied first, so a check after a second run sees that run's messages alone.
    std::string Run() {
        std::ostringstream out;
        err.str("");
        code = RunBalance(options, out, err, false);
        return out.str();
    }

    // Declared before `dir`, which is initialised from it, and therefore destroyed after it;
    // members are built in declaration order, whatever the constructor does.
    test::TempDir temp{"hideout-balance"};
    const std::filesystem::path dir = temp.Path();
    Options options;
    std::ostringstream err;
    int code = -1;
};

TEST_F(BalanceRun, TheTableIsTheSameWithOneJobAndWithFour) {
    options.jobs = 1;
    const std::string one = Run();
    EXPECT_EQ(code, 0) << err.str();
    options.jobs = 4;
    const std::string four = Run();
    EXPECT_EQ(one, four);
    std::istringstream lines(one);
    std::string header, hide, seek;
    std::getline(lines, header);
    std::getline(lines, hide);
    std::getline(lines, seek);
    // rfind with position 0 matches only at the very start, so this is a prefix test: level 1,
    // role, then the 2 rounds that the fixture's two seeds give. The rates after it are left
    // unchecked.
    EXPECT_EQ(hide.rfind("    1  hide       2", 0), 0u) << one;
    EXPECT_EQ(seek.rfind("    1  seek       2", 0), 0u) << one;
    std::ifstream chart(*options.out);
    std::stringstream svg;
    svg << chart.rdbuf();
    EXPECT_NE(svg.str().find("<title>level 1 hide, skilled: "), std::string::npos) << svg.str();
    EXPECT_NE(svg.str().find("<title>level 1 seek, skilled: "), std::string::npos);
}

// The table (here its JSON rows) is the skill asked for, from that skill's own rounds; the
// chart draws the other skill beside it, each mark with the numbers of that skill's rows. On
// level 4 the two skills' first seeds end apart, so a run that played one skill twice shows.
TEST_F(BalanceRun, TheRowsAreTheSkillAskedForAndTheChartDrawsBothSkills) {
    options.json = true;
    options.firstLevel = options.lastLevel = 4;
    std::map<BotSkill, std::vector<nlohmann::json>> rows;
    std::map<BotSkill, std::string> charts;
    for (const BotSkill skill : {BotSkill::Skilled, BotSkill::Novice}) {
        SCOPED_TRACE(SkillName(skill));
        options.skill = skill;
        std::istringstream lines(Run());
        ASSERT_EQ(code, 0) << err.str();
        for (std::string line; std::getline(lines, line);) {
            rows[skill].push_back(nlohmann::json::parse(line));
            EXPECT_EQ(rows[skill].back()["skill"], SkillName(skill)) << line;
        }
        // One level gives one row per role, hide and seek.
        EXPECT_EQ(rows[skill].size(), 2u);
        // Both passes write to the same path, so the chart has to be read here, before the next
        // skill's run replaces it.
        std::ifstream file(*options.out);
        std::stringstream chart;
        chart << file.rdbuf();
        charts[skill] = chart.str();
    }
    // Rebuilds the title the chart should carry from the counts in a JSON row. With 1 won and 1
    // lost it gives "50% (1 of 2)"; undecided rounds are in neither number.
    const auto mark = [](const nlohmann::json& row) {
        const int won = row["won"];
        const int decided = won + row["lost"].get<int>();
        std::ostringstream text;
        text << "<title>level 4 " << row["role"].get<std::string>() << ", "
             << row["skill"].get<std::string>() << ": " << std::lround(100.0 * won / decided)
             << "% (" << won << " of " << decided << ")</title>";
        return text.str();
    };
    // Each of the two charts is searched for the rows of both skills, so a chart must also hold
    // the numbers that only the other run printed.
    for (const auto& [asked, svg] : charts) {
        SCOPED_TRACE(std::string("chart of --skill ") + SkillName(asked));
        for (const auto& [skill, skillRows] : rows) {
            for (const nlohmann::json& row : skillRows)
                EXPECT_NE(svg.find(mark(row)), std::string::npos) << mark(row) << "\n" << svg;
        }
    }
}

TEST(BalanceChart, DrawsACurvePerRoleAndSkillWithALegend) {
    const auto row = [](int level, const char* role, BotSkill skill, int won, int lost) {
        BalanceRow r;
        r.level = level;
        r.role = role;
        r.skill = skill;
        r.rounds = won + lost;
        r.won = won;
        r.lost = lost;
        return r;
    };
    // Won and lost are chosen so that 100%, 50% and 0% all appear. The last row has neither, which
    // makes it the one point without a rate.
    const std::vector<BalanceRow> rows = {
        row(1, "hide", BotSkill::Skilled, 2, 0), row(1, "seek", BotSkill::Skilled, 1, 1),
        row(2, "hide", BotSkill::Skilled, 1, 1), row(2, "seek", BotSkill::Skilled, 2, 0),
        row(1, "hide", BotSkill::Novice, 0, 2),  row(1, "seek", BotSkill::Novice, 1, 1),
        row(2, "hide", BotSkill::Novice, 0, 2),  row(2, "seek", BotSkill::Novice, 0, 0)};
    const std::string svg = BalanceChart(rows, 2);
    for (const char* mark :
         {"level 1 hide, skilled: 100% (2 of 2)", "level 1 hide, novice: 0% (0 of 2)",
          "level 2 hide, skilled: 50% (1 of 2)", "level 2 hide, novice: 0% (0 of 2)",
          "level 1 seek, novice: 50% (1 of 2)", "level 2 seek, skilled: 100% (2 of 2)"}) {
        EXPECT_NE(svg.find(std::string("<title>") + mark + "</title>"), std::string::npos) << mark;
    }
    EXPECT_EQ(svg.find("level 2 seek, novice"), std::string::npos)
        << "nothing decided there: no rate to draw";
    for (const char* legend :
         {">Hide, skilled<", ">Hide, novice<", ">Seek, skilled<", ">Seek, novice<"}) {
        EXPECT_NE(svg.find(legend), std::string::npos) << legend;
    }
    // Counts one path per role and skill. Novice seek still counts although level 1 is its only
    // decided point. Searching on from `at + 1` steps past the match just found.
    size_t curves = 0;
    for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1))
        ++curves;
    EXPECT_EQ(curves, 4u);
}

TEST_F(BalanceRun, CtrlCStopsTheWorkersAndPrintsWhatIsDone) {
    // Thirty levels, two roles and ten seeds make 600 rounds for a single skill, meant to be far
    // from done when the first signal comes after a second and a half.
    options.lastLevel = 30;
    options.seeds = 10;
    options.jobs = 2;
    // As a terminal's Ctrl-C reaches the tool; its workers are stopped by the tool itself. A
    // slow build may still be starting when the first one comes, so it is pressed again until
    // the tool has stopped, as a person would.
    std::atomic<bool> stopped{false};
    // From here to the join nothing may leave the test early: destroying a thread that is still
    // joinable ends the whole process. That is why the checks come after it.
    std::thread interrupt([&stopped] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        while (!stopped) {
            ::kill(::getpid(), SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    const std::string table = Run();
    // Ends the signal loop; the join may then wait out the rest of one half-second sleep.
    stopped = true;
    interrupt.join();
    // An interrupted run fails by its exit code, yet still delivers the partial table and a chart.
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("hideout: --balance interrupted after "), std::string::npos)
        << err.str();
    EXPECT_EQ(table.rfind("level  role", 0), 0u) << "the table of what was done";
    EXPECT_TRUE(std::filesystem::exists(*options.out));
}

// The chart and the heat map go through a temporary file: a disk that fills (or a run killed)
// while one is written leaves the last whole one where it was, never a torn or empty file.
TEST_F(BalanceRun, AChartThatCannotBeWrittenLeavesTheLastWholeOneInPlace) {
    test::FullDisk disk;
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    std::filesystem::create_directories(disk.Data());
    options.seeds = 1;
    for (const bool heatmap : {false, true}) {
        SCOPED_TRACE(heatmap ? "heat map" : "chart");
        options.out = disk.Data() / (heatmap ? "map.png" : "chart.svg");
        options.balance = !heatmap;
        options.heatmap.reset();
        if (heatmap) options.heatmap = 1;
        // The unnamed stream is destroyed at the end of the statement, so the old content is
        // written and closed before the disk is filled.
        std::ofstream(*options.out) << "the last whole one";
        disk.Fill();
        std::ostringstream out;
        err.str("");
        code = heatmap ? RunHeatmap(options, out, err) : RunBalance(options, out, err, false);
        // Space is given back before the checks, as the next pass has to write its own old file
        // first.
        disk.Free();
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
        std::ifstream in(*options.out);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), "the last whole one");
        // Counts the folder's entries; the one expected is the old output itself.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Data()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file is left";
        // Without this the chart would still lie beside the heat map in the second pass, and the
        // count above would be 2.
        std::filesystem::remove(*options.out);
    }
}

// Both tools refuse, before any round, data a round would not play as asked: without the
// catalogue no round starts, and a broken level would be replaced by its neighbour.
TEST_F(BalanceRun, BrokenDataIsSaidOnceAndNothingIsPlayedOrWritten) {
    struct Case {
        const char* name;
        bool heatmap;
        bool catalogue;
        // The level whose copy is spoiled, or 0 for none.
        int broken;
        const char* said;
    };
    const Case cases[] = {
        {"balance, no catalogue", false, false, 0, "catalog.json"},
        {"balance, level 2 broken", false, true, 2, "level_02.json:1:"},
        {"heatmap, no catalogue", true, false, 0, "catalog.json"},
    };
    // Looked up before the variable is set below, while the path still leads to the shipped data;
    // the catalogue is copied before that point for the same reason.
    const std::filesystem::path shipped = std::filesystem::path(LevelFilePath(1)).parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case: the catalogue is read once per folder.
        const std::filesystem::path data = dir / ("data" + std::to_string(&c - cases));
        std::filesystem::create_directories(data / "levels");
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::copy(entry.path(), data / "levels" / entry.path().filename());
        if (c.catalogue) std::filesystem::copy(CatalogFilePath(), data / "catalog.json");
        ::setenv("HIDEOUT_DATA_DIR", data.c_str(), 1);
        if (c.broken) std::ofstream(LevelFilePath(c.broken)) << "[";
        // Levels 1 to 3 are asked for, so the broken level 2 lies inside the range.
        options.lastLevel = 3;
        options.heatmap.reset();
        options.balance = !c.heatmap;
        if (c.heatmap) options.heatmap = 1;
        // Clears what an earlier case might have left, so the final check speaks for this case
        // alone; removing a file that is absent is no error.
        std::filesystem::remove(*options.out);
        std::ostringstream out;
        err.str("");
        code = c.heatmap ? RunHeatmap(options, out, err) : RunBalance(options, out, err, false);
        ::unsetenv("HIDEOUT_DATA_DIR");
        EXPECT_EQ(code, 1);
        EXPECT_EQ(out.str(), "");
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("hideout: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(std::filesystem::exists(*options.out));
    }
}

// The run ends by naming the chart's file: after the table, or on stderr beside JSON lines,
// which stay JSON alone.
TEST_F(BalanceRun, ALastLineNamesTheChartsFile) {
    const std::string named =
        "hideout: chart of both skills in " + Quote(options.out->native()) + "\n";
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "table");
        options.json = json;
        const std::string table = Run();
        ASSERT_EQ(code, 0) << err.str();
        // Compares the tail of the table, or the whole of stderr with JSON. The min keeps the
        // start offset at 0 when the output is shorter than the expected line, so the check fails
        // with a message instead of substr throwing.
        EXPECT_EQ(
            json ? err.str() : table.substr(table.size() - std::min(table.size(), named.size())),
            named)
            << table << err.str();
        if (!json) continue;
        std::istringstream lines(table);
        // accept reports bad JSON as false where parse would throw, so each faulty line is shown.
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

// An output that cannot be made is said, with its reason, before any round is played: the
// write alone would say only "No such file or directory" once every round had been played.
TEST_F(BalanceRun, AnOutputThatCannotBeWrittenIsOneLineSayingWhy) {
    std::ofstream(dir / "plain") << "a file, not a folder";
    struct Case {
        const char* name;
        std::filesystem::path out;
        std::string said;
    };
    // Both paths fail at the parent: "missing" is never created, and "plain" is the regular file
    // written above.
    const Case cases[] = {
        {"no folder", dir / "missing" / "x", "no folder " + Quote((dir / "missing").native())},
        {"a file for a folder", dir / "plain" / "x",
         Quote((dir / "plain").native()) + " is not a folder"},
    };
    for (const Case& c : cases) {
        for (const bool heatmap : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (heatmap ? ", heat map" : ", chart"));
            options.out = c.out;
            options.balance = !heatmap;
            options.heatmap.reset();
            if (heatmap) options.heatmap = 1;
            std::ostringstream out;
            err.str("");
            code = heatmap ? RunHeatmap(options, out, err) : RunBalance(options, out, err, false);
            EXPECT_EQ(code, 1);
            EXPECT_EQ(out.str(), "");
            const std::string said = err.str();
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

}  // namespace
}  // namespace hideout
