#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "BotRound.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"

namespace hideout {
namespace {

// A whole headless round played by the bot, from the level's start panel to its result:
// what a scripted run of the game costs per round.
void BM_BotRound(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool hide = state.range(1) != 0;
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    int64_t frames = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        std::ostringstream out;
        frames += bench::PlayBotRound(level, hide ? "hide" : "seek", seed++, out);
    }
    PlayerPrefs::SetStore(nullptr);
    state.counters["frames/round"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.SetLabel(hide ? "hide" : "seek");
}
BENCHMARK(BM_BotRound)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({30, 1})
    ->Args({30, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hideout
