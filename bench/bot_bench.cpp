#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "app/AutoplayBot.h"
#include "app/RoundReport.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/SceneList.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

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
        Engine engine;
        // Input reaches the screens' buttons through the runtime, as in the game.
        Runtime runtime(engine);
        Random::InitState(seed);
        RegisterScenes();
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        std::ostringstream out;
        RoundReport report("", false, out);
        AutoplayBot bot(hide ? "hide" : "seek", seed++);
        engine.AddStageHook(FrameStage::Tweens, [&] {
            report.Observe();
            bot.Step();
        });
        engine.LoadSceneNow(level);
        for (int64_t limit = frames + 20'000; report.decidedRounds() == 0 && frames < limit;) {
            engine.Frame(kFrame);
            ++frames;
        }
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
