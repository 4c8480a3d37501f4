/*
 * Plays the bot over a grid of levels, roles and seeds and reports how often it won. RunBalance
 * numbers each round as one job, has WorkerPool run the jobs, and stores every answer under its
 * job number, whatever order the jobs finish in. A round travels back as one line of text, written
 * by Answer and read by ReadAnswer. SumBalance then walks the same grid in the same order to build
 * one row per level and role, and the rows feed the table or JSON lines and the SVG chart. The job
 * order is the shared contract: RunBalance and SumBalance must change together.
 */
#include "app/BalanceReport.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/WorkerPool.h"
#include "platform/core/Quote.h"

namespace hideout {

namespace {

// This order is part of the job numbering: RunBalance lists its plays from it and SumBalance walks
// it again. BalanceChart compares a row's role with "hide" and takes any other role as the second
// bar.
constexpr const char* kRoles[] = {"hide", "seek"};
// The help text of --seeds quotes this number too.
constexpr int kDefaultSeeds = 10;
// The band a level's bot win rate should fall in: below, the level is too hard for the role;
// above, too easy.
constexpr double kLowWinRate = 0.35;
// The table's "outside 35-75%" mark and the chart's "target 35-75%" label spell both bounds out as
// text, so a change here needs those strings changed as well.
constexpr double kHighWinRate = 0.75;

// Fields are separated by single spaces, so the result has to be one non-empty word or ReadAnswer
// would read the later fields out of place. Seventeen significant digits are enough for a double
// to come back with exactly the same value.
std::string Answer(const BotRoundResult& r) {
    std::ostringstream line;
    line << r.result << " " << r.catches << " " << r.target << " " << std::setprecision(17)
         << r.seconds;
    return line.str();
}

// Returns false when a field is missing or malformed. By then `r` may be partly filled, so the
// caller has to reset it.
bool ReadAnswer(const std::string& text, BotRoundResult& r) {
    std::istringstream line(text);
    return static_cast<bool>(line >> r.result >> r.catches >> r.target >> r.seconds);
}

std::string Fixed(double value, int digits) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

// Rounds to the nearest whole percent: 2 won of 3 is 0.667 and prints as 67%.
std::string Percent(double rate) {
    return std::to_string(static_cast<int>(std::lround(rate * 100.0))) + "%";
}

void PrintTable(const std::vector<BalanceRow>& rows, std::ostream& out) {
    out << "level  role  rounds  won  lost  win rate  catches/target  seconds  undecided\n";
    for (const BalanceRow& row : rows) {
        // With nothing decided WinRate() is 0, which would look too hard, so such rows are never
        // marked. The bounds themselves count as inside: 3 won of 4 is 0.75 and goes unmarked, 8
        // of 10 is marked. The test uses the unrounded rate, so 76 of 101 prints as 75% and is
        // still marked.
        const bool outside =
            row.won + row.lost > 0 && (row.WinRate() < kLowWinRate || row.WinRate() > kHighWinRate);
        out << std::setw(5) << row.level << "  " << std::setw(4) << row.role << "  " << std::setw(6)
            << row.rounds << "  " << std::setw(3) << row.won << "  " << std::setw(4) << row.lost
            << "  " << std::setw(8) << Percent(row.WinRate()) << "  " << std::setw(9)
            << Fixed(row.meanCatches, 1) << " / " << std::setw(2) << row.target << "  "
            << std::setw(7) << Fixed(row.meanSeconds, 1) << "  " << std::setw(9) << row.undecided
            << (outside ? "  outside 35-75%" : "") << "\n";
    }
}

void PrintJson(const std::vector<BalanceRow>& rows, std::ostream& out) {
    for (const BalanceRow& row : rows) {
        // ordered_json keeps the keys in the order written here, where the plain json type would
        // sort them. Rates keep three decimals and means two, so 2 won of 3 gives 0.667.
        nlohmann::ordered_json line = {{"level", row.level},
                                       {"role", row.role},
                                       {"rounds", row.rounds},
                                       {"won", row.won},
                                       {"lost", row.lost},
                                       {"undecided", row.undecided},
                                       {"winRate", std::round(row.WinRate() * 1000.0) / 1000.0},
                                       {"catches", std::round(row.meanCatches * 100.0) / 100.0},
                                       {"target", row.target},
                                       {"seconds", std::round(row.meanSeconds * 100.0) / 100.0}};
        out << line.dump() << "\n";
    }
}

}  // namespace

// `rounds` and `played` must each hold levels x 2 roles x `seeds` entries, since the index is not
// checked against their size. Levels 1 to 3 with 10 seeds need 60.
std::vector<BalanceRow> SumBalance(int firstLevel, int lastLevel, int seeds,
                                   const std::vector<BotRoundResult>& rounds,
                                   const std::vector<bool>& played) {
    std::vector<BalanceRow> rows;
    size_t job = 0;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (const char* role : kRoles) {
            BalanceRow row;
            row.level = level;
            row.role = role;
            double catches = 0.0;
            double seconds = 0.0;
            // `job` advances in the loop header, so both `continue` statements below still move on
            // to the next round's slot.
            for (int seed = 0; seed < seeds; ++seed, ++job) {
                if (!played[job]) continue;
                const BotRoundResult& r = rounds[job];
                ++row.rounds;
                // A failed round is stored with target 0, so the largest value seen is kept rather
                // than the last one.
                row.target = std::max(row.target, r.target);
                if (r.result == "won") {
                    ++row.won;
                } else if (r.result == "lost") {
                    ++row.lost;
                } else {
                    ++row.undecided;
                    // Undecided rounds stay out of the sums because the means are divided by the
                    // decided rounds alone. Two decided rounds with 4 and 6 catches and an
                    // undecided one with 2 give a mean of 10 / 2 = 5.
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
            // After an interrupted run some level and role pairs may have no finished round; they
            // get no row instead of a row of zeros.
            if (row.rounds > 0) rows.push_back(row);
        }
    }
    return rows;
}

// The map holds pointers into `rows`, which is not changed while the chart is built. It sorts the
// levels, whatever order the rows come in, and leaves a null pointer where a level has a row for
// one role only.
std::string BalanceChart(const std::vector<BalanceRow>& rows, int seeds) {
    // Levels along x, a pair of bars each (Hide, Seek); win rate up the y axis.
    std::map<int, std::pair<const BalanceRow*, const BalanceRow*>> byLevel;
    for (const BalanceRow& row : rows) {
        auto& pair = byLevel[row.level];
        (row.role == "hide" ? pair.first : pair.second) = &row;
    }
    const int slot = 28;
    const int left = 60;
    const int top = 60;
    const int plotHeight = 300;
    // Each level adds one slot of 28 units: 30 levels give 60 + 840 + 30 = 930.
    const int width = left + static_cast<int>(byLevel.size()) * slot + 30;
    const int height = top + plotHeight + 70;
    // SVG's y axis grows downwards, so a higher rate gives a smaller y: 0.75 lands at 60 + 300 -
    // 225 = 135 and 0.35 at 255, which makes the band 120 high.
    auto y = [&](double rate) { return top + plotHeight - rate * plotHeight; };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Bot win rate "
        << "by level (" << seeds << " seed" << (seeds == 1 ? "" : "s")
        << " per role)</text>\n"
        // The band a level should sit in.
        << "<rect x=\"" << left << "\" y=\"" << y(kHighWinRate) << "\" width=\""
        << width - left - 30 << "\" height=\"" << y(kLowWinRate) - y(kHighWinRate)
        << "\" fill=\"#e6f4e6\"/>\n"
        << "<text x=\"" << width - 32 << "\" y=\"" << y(kHighWinRate) + 14
        << "\" text-anchor=\"end\" fill=\"#3a7a3a\">target 35-75%</text>\n";
    for (int p = 0; p <= 100; p += 25) {
        svg << "<line x1=\"" << left << "\" x2=\"" << width - 30 << "\" y1=\"" << y(p / 100.0)
            << "\" y2=\"" << y(p / 100.0) << "\" stroke=\"#ccc\"/>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y(p / 100.0) + 4
            << "\" text-anchor=\"end\">" << p << "%</text>\n";
    }
    int i = 0;
    for (const auto& [level, pair] : byLevel) {
        // The two bars start at x and x + 11 and are 10 wide, so a pair spans 21 of the slot's 28
        // units and the rest is the gap to the next level.
        const int x = left + i * slot + 3;
        int bar = 0;
        for (const BalanceRow* row : {pair.first, pair.second}) {
            const char* colour = bar == 0 ? "#2b6cb0" : "#dd6b20";
            if (row) {
                const double rate = row->WinRate();
                // The height is at least 1, so a rate of 0 still shows as a sliver, unlike a
                // missing row, which draws nothing.
                svg << "<rect x=\"" << x + bar * 11 << "\" y=\"" << y(rate)
                    << "\" width=\"10\" height=\"" << std::max(1.0, rate * plotHeight)
                    << "\" fill=\"" << colour << "\"><title>level " << level << " " << row->role
                    << ": " << Percent(rate) << " (" << row->won << " of " << row->won + row->lost
                    << ")</title></rect>\n";
            }
            // Counted even when the row is missing, so a lone Seek bar keeps its own place and
            // colour.
            ++bar;
        }
        svg << "<text x=\"" << x + 10 << "\" y=\"" << top + plotHeight + 16
            << "\" text-anchor=\"middle\">" << level << "</text>\n";
        ++i;
    }
    const int legendY = top + plotHeight + 44;
    svg << "<text x=\"" << left << "\" y=\"" << legendY << "\">level</text>\n"
        << "<rect x=\"" << left + 60 << "\" y=\"" << legendY - 10
        << "\" width=\"12\" height=\"12\" fill=\"#2b6cb0\"/>\n"
        << "<text x=\"" << left + 78 << "\" y=\"" << legendY << "\">Hide</text>\n"
        << "<rect x=\"" << left + 130 << "\" y=\"" << legendY - 10
        << "\" width=\"12\" height=\"12\" fill=\"#dd6b20\"/>\n"
        << "<text x=\"" << left + 148 << "\" y=\"" << legendY << "\">Seek</text>\n"
        << "<line x1=\"" << left << "\" x2=\"" << left << "\" y1=\"" << top << "\" y2=\""
        << top + plotHeight << "\" stroke=\"black\"/>\n"
        << "<line x1=\"" << left << "\" x2=\"" << width - 30 << "\" y1=\"" << top + plotHeight
        << "\" y2=\"" << top + plotHeight << "\" stroke=\"black\"/>\n"
        << "</svg>\n";
    return svg.str();
}

int RunBalance(const Options& options, std::ostream& out, std::ostream& err, bool progress) {
    // Checked before any job starts, so a level that does not load ends the run with no table and
    // no chart.
    if (!BotRoundsCanStart(options.firstLevel, options.lastLevel, err)) return 1;
    const int seeds = options.seeds.value_or(kDefaultSeeds);
    // hardware_concurrency() may return 0 when the number of cores is unknown, hence the floor of
    // 1.
    const int jobs =
        options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    const std::filesystem::path chart = options.out.value_or("balance.svg");
    std::vector<std::pair<int, const char*>> plays;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        for (const char* role : kRoles) plays.emplace_back(level, role);
    }
    const int count = static_cast<int>(plays.size()) * seeds;
    // Sized up front so that each answer can go straight to its job's slot. A slot whose `played`
    // entry stays false is skipped by SumBalance.
    std::vector<BotRoundResult> rounds(static_cast<size_t>(count));
    std::vector<bool> played(static_cast<size_t>(count), false);
    int finished = 0;
    int failed = 0;
    const auto began = std::chrono::steady_clock::now();
    // The second callback changes the counters and both vectors without a lock, so it relies on
    // being called for one job at a time.
    const bool complete = WorkerPool::Run(
        count, jobs,
        [&](int job) {
            // Takes the job number apart again. With 10 seeds from level 1, job 25 is plays[2],
            // level 2 as hide, with seed 25 % 10 + 1 = 6.
            const auto& [level, role] = plays[static_cast<size_t>(job / seeds)];
            return Answer(PlayBotRound(level, role, static_cast<uint32_t>(job % seeds + 1)));
        },
        [&](int job, bool ok, const std::string& answer) {
            ++finished;
            BotRoundResult& r = rounds[static_cast<size_t>(job)];
            played[static_cast<size_t>(job)] = true;
            // A failed job still counts as played. Resetting it to the default result "none" drops
            // any half-read fields and makes SumBalance count it as undecided.
            if (!ok || !ReadAnswer(answer, r)) {
                r = BotRoundResult{};
                ++failed;
            }
            if (progress) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                // The carriage return moves back to the start of the line, so each update
                // overwrites the last; the newline after the run ends that line.
                err << "\rbalance: " << finished << " of " << count << " rounds, "
                    << Fixed(seconds, 0) << " s" << std::flush;
            }
        });
    if (progress) err << "\n";
    const std::vector<BalanceRow> rows =
        SumBalance(options.firstLevel, options.lastLevel, seeds, rounds, played);
    if (options.json) {
        PrintJson(rows, out);
    } else {
        PrintTable(rows, out);
    }
    std::ofstream file(chart, std::ios::binary | std::ios::trunc);
    file << BalanceChart(rows, seeds);
    // Closing before the check below flushes the buffered text, so a write that fails only at that
    // point also shows in the stream's state.
    file.close();
    int code = 0;
    if (!file) {
        err << "hideout: cannot write the chart " << Quote(chart.native()) << "\n";
        code = 1;
    }
    // The three checks are independent: each prints its own line, and any of them makes the exit
    // code 1, although the table and chart have been produced from the rounds that were played.
    if (failed > 0) {
        err << "hideout: " << failed << " round" << (failed == 1 ? "" : "s")
            << " could not be played (their processes failed); counted as undecided\n";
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
