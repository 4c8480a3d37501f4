#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "bot/BotRound.h"

namespace hideout {

/// The bot's rounds on one level in one role, summed up.
struct BalanceRow {
    int level = 0;
    std::string role;
    BotSkill skill = BotSkill::Skilled;
    int rounds = 0;
    int won = 0;
    int lost = 0;
    /// Rounds the bot did not decide within its frame bound, or whose process failed.
    int undecided = 0;
    /// Over the decided rounds.
    double meanCatches = 0.0;
    int target = 0;
    double meanSeconds = 0.0;
    /// won / (won + lost); 0 with nothing decided.
    double WinRate() const {
        return won + lost > 0 ? static_cast<double>(won) / (won + lost) : 0.0;
    }
};

/// The --balance tool: plays the bot at `options.skill` and at the other skill on
/// `options.firstLevel`..`lastLevel` in both roles for seeds 1..N (`options.seeds`, default
/// 10), `options.jobs` processes at once (default: the cores), prints the table (or JSON lines)
/// of `options.skill` to `out`, writes the chart of both skills and names its file in a last
/// line (on `err` with --json), and shows progress on `err` when `progress` is set. Returns the
/// exit code: 1 when interrupted (after printing what was done) or when a file could not be
/// written.
int RunBalance(const Options& options, std::ostream& out, std::ostream& err, bool progress);

/// Sums rounds (in job order: level, then role hide before seek, then seed) into rows of
/// `skill`.
std::vector<BalanceRow> SumBalance(int firstLevel, int lastLevel, int seeds,
                                   const std::vector<BotRoundResult>& rounds,
                                   const std::vector<bool>& played,
                                   BotSkill skill = BotSkill::Skilled);

/// The win rate of each level as an SVG line chart, a curve per role and skill among `rows`
/// (colour for the role, dashes for the novice), with a legend and the 35-75 % band marked.
std::string BalanceChart(const std::vector<BalanceRow>& rows, int seeds);

}  // namespace hideout
