#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "app/Game.h"
#include "support/TempDir.h"
#include "tools/BalanceReport.h"

namespace hideout {
namespace {

// The level 5, seed 9 bot round, played and written down: the cost of --record.
Options Recorded(const std::filesystem::path& file) {
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 5;
    options.seed = 9;
    options.json = true;
    options.record = file;
    return options;
}

void BM_RecordBotRound(benchmark::State& state) {
    const test::TempDir temp("hideout-bench-replay");
    const std::filesystem::path file = temp.Path() / "record.txt";
    RunHooks fresh;
    fresh.fresh = true;
    for (auto _ : state) {
        std::ostringstream out, err;
        RunGame(Recorded(file), out, err, fresh);
    }
}
BENCHMARK(BM_RecordBotRound)->Unit(benchmark::kMillisecond);

// The same round played back from its file, reading included: against the one above, what a
// replay costs next to the run it repeats.
void BM_ReplayBotRound(benchmark::State& state) {
    const test::TempDir temp("hideout-bench-replay");
    const std::filesystem::path file = temp.Path() / "replay.txt";
    RunHooks fresh;
    fresh.fresh = true;
    std::ostringstream recordedOut, recordedErr;
    RunGame(Recorded(file), recordedOut, recordedErr, fresh);
    for (auto _ : state) {
        Options options;
        options.headless = true;
        options.json = true;
        options.replay = file;
        std::ostringstream out, err;
        RunGame(options, out, err);
        if (out.str() != recordedOut.str()) state.SkipWithError("the replay differs");
    }
}
BENCHMARK(BM_ReplayBotRound)->Unit(benchmark::kMillisecond);

// --balance on levels 1-3, 4 seeds, at both skills (48 rounds), with 1 process and with one
// per core.
void BM_Balance(benchmark::State& state) {
    const test::TempDir temp("hideout-bench-replay");
    const std::filesystem::path chart = temp.Path() / "balance.svg";
    Options options;
    options.balance = true;
    options.firstLevel = 1;
    options.lastLevel = 3;
    options.seeds = 4;
    options.jobs = static_cast<int>(state.range(0));
    options.out = chart;
    int64_t rounds = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        RunBalance(options, out, err, false);
        rounds += 48;
    }
    state.counters["rounds/s"] =
        benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Balance)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace hideout
