#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Core.h"
#include "platform/tween/Tweens.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

// Idle frames cost next to nothing (see core_bench), so a frame here is the tween pass. The
// tweens loop forever so that none of them ends while the benchmark runs, and they keep the
// default ease, as most of the game's tweens do.
// The second argument ties each tween to a live target, as transform tweens are.
void BM_FrameRunningFloatTweens(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    const int n = static_cast<int>(state.range(0));
    const bool targeted = state.range(1) != 0;
    Engine engine;
    Transform& target = GameObject::Create("Bench").transform();
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (float& v : values) {
        Tweens::To(
            targeted ? Ref<Object>(&target) : Ref<Object>(), [&v] { return v; },
            [&v](const float& x) { v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    engine.Frame(kFrame);
    for (auto _ : state) {
        engine.Frame(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // A pass that skipped tweens would look fast for the wrong reason.
    if (Tweens::ActiveCount() != n) state.SkipWithError("tweens ended");
    for (const float v : values) {
        if (v <= 0.0f) {
            state.SkipWithError("a tween never moved its value");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameRunningFloatTweens)
    ->ArgNames({"tweens", "targeted"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1});

}  // namespace
}  // namespace hideout
