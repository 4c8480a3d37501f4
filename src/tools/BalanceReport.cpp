/*
 * Plays bot rounds for a range of levels, both roles and both bot skills, and turns the results
 * into a table or JSON lines plus an SVG chart of win rates. RunBalance numbers the rounds as
 * jobs, hands them to a worker pool and stores each answer under its job number. Answers cross
 * from the workers as text, so Answer and ReadAnswer must agree on the fields and their order.
 * SumBalance then walks the results by counting jobs in the same nesting, level then role then
 * seed, which ties it to the order RunBalance planned them in. Only the requested skill is
 * printed, while the chart draws both.
 */
#include "tools/BalanceReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "platform/core/FileReplace.h"
#include "platform/core/Quote.h"
#include "tools/OutputFile.h"
#include "tools/WorkerPool.h"

namespace hideout {

namespace {

// Both the planning loop in RunBalance and the summing loop in SumBalance step through this array,
// so one order serves both. The chart's curves match rows by these same words; a role added here
// is played and printed but gets no curve until one is listed there.
constexpr const char* kRoles[] = {"hide", "seek"};
// Rounds per level, role and skill when the options give no number.
constexpr int kDefaultSeeds = 10;
// The band a level's bot win rate should fall in, by its ten: easy at first, harder ten by
// ten (data/levels/README.md, "The difficulty curve"). Below, the level is too hard for the
// role; above, too easy. Levels past 30 replay the late scenes and keep the last band.
struct WinBand {
    // Fractions from 0 to 1, not percentages. Both ends belong to the band: PrintTable marks a
    // rate only when it is strictly below or above.
    double low, high;
};
// The upper level of each ten still belongs to it: 10 gives 65-90%, 11 and 20 give 50-75%, and 21
// onwards gives 40-65%. The chart's caption spells out the same figures as text, so a change here
// has to be made there too.
WinBand BandFor(int level) {
    if (level <= 10) return {0.65, 0.90};
    if (level <= 20) return {0.50, 0.75};
    return {0.40, 0.65};
}
// Rounded rather than cut, since a fraction such as 0.65 has no exact binary form and its product
// with 100 could land just under the whole number.
std::string BandText(const WinBand& band) {
    return std::to_string(std::lround(band.low * 100)) + "-" +
           std::to_string(std::lround(band.high * 100)) + "%";
}

// Packs a round into one line of fields parted by spaces, such as "won 3 4 61.5". The result has
// to be a single word, because ReadAnswer splits at whitespace. Seventeen significant digits are
// enough for a double to come back as exactly the same value.
std::string Answer(const BotRoundResult& r) {
    std::ostringstream line;
    line << r.result << " " << r.catches << " " << r.target << " " << std::setprecision(17)
         << r.seconds;
    return line.str();
}

// Gives false when a field is missing or is not a number. By then the earlier fields may already
// be in `r`, so after a failure the caller has to reset it.
bool ReadAnswer(const std::string& text, BotRoundResult& r) {
    std::istringstream line(text);
    return static_cast<bool>(line >> r.result >> r.catches >> r.target >> r.seconds);
}

std::string Fixed(double value, int digits) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

// Takes a fraction and rounds to the nearest whole percent: 2 wins of 3 give "67%".
std::string Percent(double rate) {
    return std::to_string(static_cast<int>(std::lround(rate * 100.0))) + "%";
}

// The column widths are set again before each value because setw holds for one output only. They
// line up with the heading text, so the two change together.
void PrintTable(const std::vector<BalanceRow>& rows, std::ostream& out) {
    out << "level  role  rounds  won  lost  win rate  catches/target  seconds  undecided\n";
    for (const BalanceRow& row : rows) {
        const WinBand band = BandFor(row.level);
        // A row with nothing decided is not marked, as it has no real rate. The comparison uses
        // the unrounded rate, so 0.904 at level 5 prints as 90% and is still marked as outside
        // 65-90%.
        const bool outside =
            row.won + row.lost > 0 && (row.WinRate() < band.low || row.WinRate() > band.high);
        out << std::setw(5) << row.level << "  " << std::setw(4) << row.role << "  " << std::setw(6)
            << row.rounds << "  " << std::setw(3) << row.won << "  " << std::setw(4) << row.lost
            << "  " << std::setw(8) << Percent(row.WinRate()) << "  " << std::setw(9)
            << Fixed(row.meanCatches, 1) << " / " << std::setw(2) << row.target << "  "
            << std::setw(7) << Fixed(row.meanSeconds, 1) << "  " << std::setw(9) << row.undecided
            << (outside ? "  outside " + BandText(band) : "") << "\n";
    }
}

void PrintJson(const std::vector<BalanceRow>& rows, std::ostream& out) {
    for (const BalanceRow& row : rows) {
        // The ordered kind of JSON object keeps the keys in the order written here instead of
        // sorting them. Rates are rounded to three decimals and means to two, so 2 wins of 3
        // become 0.667.
        nlohmann::ordered_json line = {{"level", row.level},
                                       {"role", row.role},
                                       {"rounds", row.rounds},
                                       {"won", row.won},
                                       {"lost", row.lost},
                                       {"undecided", row.undecided},
                                       {"winRate", std::round(row.WinRate() * 1000.0) / 1000.0},
                                       {"catches", std::round(row.meanCatches * 100.0) / 100.0},
                                       {"target", row.target},
                                       {"seconds", std::round(row.meanSeconds * 100.0) / 100.0},
                                       {"skill", SkillName(row.skill)}};
        out << line.dump() << "\n";
    }
}

}  // namespace

// Sums one skill's rounds into a row per level and role. `rounds` and `played` must hold an entry
// for each level, role and seed, starting at job 0 with the first level's "hide" rounds. With 10
// seeds from level 1, jobs 0-9 are level 1 hide, 10-19 level 1 seek and 20-29 level 2 hide.
std::vector<BalanceRow> SumBalance(int firstLevel, int lastLevel, int seeds,
                                   const std::vector<BotRoundResult>& rounds,
                                   const std::vector<bool>& played, BotSkill skill) {
    std::vector<BalanceRow> rows;
    size_t job = 0;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (const char* role : kRoles) {
            BalanceRow row;
            row.level = level;
            row.role = role;
            row.skill = skill;
            double catches = 0.0;
            double seconds = 0.0;
            // The job number advances in the loop header, so it also moves on past rounds that are
            // skipped or undecided; otherwise later results would be credited to the wrong level
            // or role.
            for (int seed = 0; seed < seeds; ++seed, ++job) {
                if (!played[job]) continue;
                const BotRoundResult& r = rounds[job];
                ++row.rounds;
                // The largest target seen, so a round that came back with a smaller one, such as a
                // failed round reset to defaults, does not lower it.
                row.target = std::max(row.target, r.target);
                if (r.result == "won") {
                    ++row.won;
                } else if (r.result == "lost") {
                    ++row.lost;
                } else {
                    ++row.undecided;
                    // Undecided rounds count as played but stay out of the catches and seconds.
                    // With 6 won, 3 lost and 1 undecided, the means divide by 9, not 10.
                    continue;
                }
                catches += r.catches;
                seconds += r.seconds;
            }
            const int decided = row.won + row.lost;
            if (decided > 0) {
                row.meanCatches = catches / decided;
                row.meanSeconds = seconds / decided;
            }
            // A level and role with no round played, as after an interruption, gets no row rather
            // than a row of zeros.
            if (row.rounds > 0) rows.push_back(row);
        }
    }
    return rows;
}

std::string BalanceChart(const std::vector<BalanceRow>& rows, int seeds) {
    // Levels along x, win rate up the y axis; a curve per role and skill.
    std::vector<int> levels;
    bool bothSkills = false;
    for (const BalanceRow& row : rows) {
        levels.push_back(row.level);
        bothSkills = bothSkills || row.skill != rows.front().skill;
    }
    // Each level comes up once per role and skill. Sorting first is required, as unique removes
    // only neighbouring duplicates.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    const int left = 60;
    const int top = 60;
    const int plotHeight = 300;
    // A few levels still get the legend's width.
    const double slot = std::max(28.0, 500.0 / std::max<size_t>(1, levels.size()));
    // With 5 levels a slot is 100 wide and the plot 500; with 30 levels the slot stays at its
    // minimum of 28 and the plot grows to 840. The slot's divisor is at least 1, so a chart
    // without rows still gets a size.
    const int plotWidth = static_cast<int>(std::lround(slot * static_cast<double>(levels.size())));
    const int width = left + std::max(plotWidth, 500) + 30;
    const int height = top + plotHeight + 80;
    // SVG's y axis points down, so the rate is subtracted: 100% lies at 60, 50% at 210 and 0% at
    // 360.
    auto y = [&](double rate) { return top + plotHeight - rate * plotHeight; };
    // Takes a position in `levels`, not a level number, and gives the middle of that slot. Levels
    // without rows therefore leave no gap.
    auto x = [&](size_t i) { return left + (static_cast<double>(i) + 0.5) * slot; };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Bot win rate "
        << "by level (" << seeds << " seed" << (seeds == 1 ? "" : "s") << " per role"
        << (bothSkills ? " and skill" : "")
        << ")</text>\n"
        // Named above the plot, where no curve runs over it.
        << "<text x=\"" << width - 30 << "\" y=\"" << top - 10
        << "\" text-anchor=\"end\" fill=\"#3a7a3a\">green band: the target, by ten levels "
        << "(65-90%, 50-75%, 40-65%)</text>\n";
    // The band each level should sit in, a strip per level.
    for (size_t i = 0; i < levels.size(); ++i) {
        // The high end of the band has the smaller y, which makes it the rectangle's top. For
        // 65-90% that is y 90 with a height of 75. The strips are written before the grid and
        // curves because later SVG elements paint over earlier ones.
        const WinBand band = BandFor(levels[i]);
        svg << "<rect x=\"" << x(i) - slot * 0.5 << "\" y=\"" << y(band.high) << "\" width=\""
            << slot << "\" height=\"" << y(band.low) - y(band.high) << "\" fill=\"#e6f4e6\"/>\n";
    }
    for (int p = 0; p <= 100; p += 25) {
        svg << "<line x1=\"" << left << "\" x2=\"" << width - 30 << "\" y1=\"" << y(p / 100.0)
            << "\" y2=\"" << y(p / 100.0) << "\" stroke=\"#ccc\"/>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y(p / 100.0) + 4
            << "\" text-anchor=\"end\">" << p << "%</text>\n";
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        svg << "<text x=\"" << x(i) << "\" y=\"" << top + plotHeight + 16
            << "\" text-anchor=\"middle\">" << levels[i] << "</text>\n";
    }
    // The role is the colour and the skill the stroke: solid and filled for the skilled
    // player, dashed and hollow for the novice, so the pairs read apart without colour too.
    struct Curve {
        BotSkill skill;
        const char* role;
        const char* label;
        const char* colour;
    };
    const Curve curves[] = {{BotSkill::Skilled, "hide", "Hide, skilled", "#2b6cb0"},
                            {BotSkill::Novice, "hide", "Hide, novice", "#2b6cb0"},
                            {BotSkill::Skilled, "seek", "Seek, skilled", "#dd6b20"},
                            {BotSkill::Novice, "seek", "Seek, novice", "#dd6b20"}};
    // Only lines are dashed for the novice; a marker's outline passes false and stays solid.
    const auto stroke = [](const Curve& curve, bool line) {
        return std::string("stroke=\"") + curve.colour + "\" stroke-width=\"2\"" +
               (line && curve.skill == BotSkill::Novice ? " stroke-dasharray=\"6 4\"" : "");
    };
    // Leaves the circle tag open on purpose: the plot's points add a title and a closing tag,
    // while the legend's sample closes it at once.
    const auto marker = [&](const Curve& curve, double cx, double cy) {
        std::ostringstream circle;
        circle << "<circle cx=\"" << cx << "\" cy=\"" << cy << "\" r=\"3.5\" fill=\""
               << (curve.skill == BotSkill::Novice ? "white" : curve.colour) << "\" "
               << stroke(curve, false);
        return circle.str();
    };
    const int legendY = top + plotHeight + 62;
    int legendX = left;
    for (const Curve& curve : curves) {
        // Points into `rows`, which must stay unchanged while the curve is drawn.
        std::map<int, const BalanceRow*> byLevel;
        for (const BalanceRow& row : rows) {
            if (row.skill == curve.skill && row.role == curve.role) byLevel[row.level] = &row;
        }
        // A curve without rows is left out of the legend too, and takes no space there since
        // `legendX` has not moved yet.
        if (byLevel.empty()) continue;
        // A level with nothing decided has no rate: the curve breaks there.
        std::ostringstream path;
        std::ostringstream marks;
        bool joined = false;
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto found = byLevel.find(levels[i]);
            const BalanceRow* row = found == byLevel.end() ? nullptr : found->second;
            if (!row || row->won + row->lost == 0) {
                joined = false;
                continue;
            }
            const double rate = row->WinRate();
            // M starts a new stretch and L draws a line to the next point. If the third of four
            // levels has nothing decided, the path reads "M L M": the first two are joined and the
            // fourth stands alone, visible by its marker.
            path << (joined ? " L " : (path.tellp() > 0 ? " M " : "M ")) << x(i) << " " << y(rate);
            joined = true;
            marks << marker(curve, x(i), y(rate)) << "><title>level " << levels[i] << " "
                  << row->role << ", " << SkillName(row->skill) << ": " << Percent(rate) << " ("
                  << row->won << " of " << row->won + row->lost << ")</title></circle>\n";
        }
        if (path.tellp() > 0)
            svg << "<path d=\"" << path.str() << "\" fill=\"none\" " << stroke(curve, true)
                << "/>\n";
        // Written after the path so that the novice's white-filled circles cover the line running
        // through them.
        svg << marks.str();
        svg << "<line x1=\"" << legendX << "\" x2=\"" << legendX + 24 << "\" y1=\"" << legendY - 4
            << "\" y2=\"" << legendY - 4 << "\" " << stroke(curve, true) << "/>\n"
            << marker(curve, legendX + 12, legendY - 4) << "/>\n"
            << "<text x=\"" << legendX + 30 << "\" y=\"" << legendY << "\">" << curve.label
            << "</text>\n";
        // Four entries of 125 fill exactly the 500 that the chart keeps as its minimum plot width.
        legendX += 125;
    }
    svg << "<text x=\"" << left + plotWidth / 2 << "\" y=\"" << top + plotHeight + 34
        << "\" text-anchor=\"middle\">level</text>\n"
        << "<line x1=\"" << left << "\" x2=\"" << left << "\" y1=\"" << top << "\" y2=\""
        << top + plotHeight << "\" stroke=\"black\"/>\n"
        << "<line x1=\"" << left << "\" x2=\"" << width - 30 << "\" y1=\"" << top + plotHeight
        << "\" y2=\"" << top + plotHeight << "\" stroke=\"black\"/>\n"
        << "</svg>\n";
    return svg.str();
}

// Returns 0 only when the chart was written, each round gave a readable answer and the run was not
// interrupted. A failed or interrupted round does not hold back the output: the table and chart
// still come out with what there is.
int RunBalance(const Options& options, std::ostream& out, std::ostream& err, bool progress) {
    if (!BotRoundsCanStart(options.firstLevel, options.lastLevel, err)) return 1;
    const int seeds = options.seeds.value_or(kDefaultSeeds);
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of one job.
    const int jobs =
        options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    const std::filesystem::path chart = options.out.value_or("balance.svg");
    // Refused before the rounds, not after them.
    if (std::string why; !CanWriteOutput(chart, why)) {
        err << "hideout: cannot write the chart " << Quote(chart.native()) << ": " << why << "\n";
        return 1;
    }
    // The table's skill first, so that what a Ctrl-C leaves is mostly the table's; the other
    // skill's rounds are for the chart, to compare the two.
    const BotSkill skills[] = {options.skill, OtherSkill(options.skill)};
    struct Play {
        BotSkill skill;
        int level;
        const char* role;
    };
    std::vector<Play> plays;
    for (const BotSkill skill : skills) {
        for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
            for (const char* role : kRoles) plays.push_back({skill, level, role});
        }
    }
    // Each play owns `seeds` jobs in a row. With levels 1-30 and 10 seeds there are 120 plays and
    // 1200 jobs; job 37 is play 3, the first skill's level 2 seek, with seed 8.
    const int count = static_cast<int>(plays.size()) * seeds;
    std::vector<BotRoundResult> rounds(static_cast<size_t>(count));
    std::vector<bool> played(static_cast<size_t>(count), false);
    int finished = 0;
    int failed = 0;
    const auto began = std::chrono::steady_clock::now();
    const bool complete = WorkerPool::Run(
        count, jobs,
        [&](int job) {
            const Play& play = plays[static_cast<size_t>(job / seeds)];
            // Seeds passed to the round start at 1, while the job's remainder starts at 0.
            return Answer(PlayBotRound(play.level, play.role,
                                       static_cast<uint32_t>(job % seeds + 1), play.skill));
        },
        [&](int job, bool ok, const std::string& answer) {
            // Updates the counters and both vectors without a lock, so it depends on the pool not
            // running two of these calls at once. Results are placed by job number, so the order
            // in which rounds finish does not matter.
            ++finished;
            BotRoundResult& r = rounds[static_cast<size_t>(job)];
            played[static_cast<size_t>(job)] = true;
            if (!ok || !ReadAnswer(answer, r)) {
                // Clears whatever a half-read answer left behind, such as a "won" without its
                // numbers. The round stays marked as played, so it appears in the row's count of
                // rounds.
                r = BotRoundResult{};
                ++failed;
            }
            if (progress) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                // The carriage return rewrites the same line each time. Progress goes to `err`,
                // which keeps the table or JSON in `out` free of it.
                err << "\rbalance: " << finished << " of " << count << " rounds, "
                    << Fixed(seconds, 0) << " s" << std::flush;
            }
        });
    if (progress) err << "\n";
    std::vector<BalanceRow> both;
    // Both skills have the same number of plays, so the first half of the jobs is the requested
    // skill and the second half the other. Each half is copied out because SumBalance counts its
    // jobs from 0.
    const auto half = static_cast<std::ptrdiff_t>(count / 2);
    for (std::ptrdiff_t h = 0; h < 2; ++h) {
        const std::vector<BotRoundResult> skillRounds(rounds.begin() + h * half,
                                                      rounds.begin() + (h + 1) * half);
        const std::vector<bool> skillPlayed(played.begin() + h * half,
                                            played.begin() + (h + 1) * half);
        const std::vector<BalanceRow> rows = SumBalance(options.firstLevel, options.lastLevel,
                                                        seeds, skillRounds, skillPlayed, skills[h]);
        if (h == 0 && options.json) PrintJson(rows, out);
        if (h == 0 && !options.json) PrintTable(rows, out);
        both.insert(both.end(), rows.begin(), rows.end());
    }
    // Through a temporary file: a run stopped while writing keeps the last whole chart.
    int code = 0;
    if (std::string error; !ReplaceFile(chart, BalanceChart(both, seeds), error)) {
        err << "hideout: " << error << "\n";
        code = 1;
    } else {
        // Beside the table; with --json beside the lines, which stay JSON alone.
        (options.json ? err : out)
            << "hideout: chart of both skills in " << Quote(chart.native()) << "\n";
    }
    if (failed > 0) {
        err << "hideout: " << failed << " round" << (failed == 1 ? "" : "s")
            << " could not be played (their processes died, or sent nothing for "
            << std::chrono::duration_cast<std::chrono::minutes>(WorkerPool::kSilence).count()
            << " minutes and were killed); counted as undecided\n";
        code = 1;
    }
    if (!complete) {
        err << "hideout: --balance interrupted after " << finished << " of " << count
            << " rounds; the table has those\n";
        code = 1;
    }
    return code;
}

}  // namespace hideout
