#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "BotRound.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

// A whole headless round played by the bot, level load included, from the level's start
// panel to its result: what a scripted run of the game costs per round, and how many times
// faster than real time it plays (realtime: game seconds per wall-clock second).
void BM_BotRound(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool hide = state.range(1) != 0;
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    int64_t frames = 0;
    uint32_t seed = 1;
    double seconds = 0.0;
    // The navmesh kept as the game keeps it; one round first fills the cache.
    const test::TempDir cache("hideout-bench-bot");
    {
        std::ostringstream out;
        bench::PlayBotRound(level, hide ? "hide" : "seek", 0, out, {}, 20'000, cache.Path());
    }
    for (auto _ : state) {
        std::ostringstream out;
        const auto start = std::chrono::steady_clock::now();
        frames += bench::PlayBotRound(level, hide ? "hide" : "seek", seed++, out, {}, 20'000,
                                      cache.Path());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    PlayerPrefs::SetStore(nullptr);
    state.counters["frames/round"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["realtime"] = seconds > 0.0 ? static_cast<double>(frames) / 60.0 / seconds : 0.0;
    state.SetLabel(hide ? "hide" : "seek");
}
BENCHMARK(BM_BotRound)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({20, 1})
    ->Args({20, 0})
    ->Args({30, 1})
    ->Args({30, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hideout
