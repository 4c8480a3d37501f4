#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/core/Core.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

// Benchmarks hit refusal paths on purpose at times; a log line per call would measure stderr.
void Quiet() {
    Debug::SetLogEnabled(false);
}

// Props, triggers and markers make up most of a level and have no per-frame work; a frame
// must cost the same however many of them there are.
class Idle : public Component {};

class Ticking : public Component {
public:
    void Update() override {
        ++ticks;
        benchmark::DoNotOptimize(ticks);
    }
    int64_t ticks = 0;
};

// The shape most of our behaviours take: a routine that lives as long as its object.
class Looping : public Component {
public:
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
    Routine Patrol() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            ++resumes;
        }
    }
    Routine Done() { co_return; }
    int64_t resumes = 0;
};

template <class T>
std::vector<T*> Populate(int count) {
    std::vector<T*> made;
    made.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) made.push_back(&GameObject::Create("Bench").AddComponent<T>());
    return made;
}

template <class T>
int64_t Sum(const std::vector<T*>& components, int64_t T::*field) {
    int64_t total = 0;
    for (const T* c : components) total += c->*field;
    return total;
}

// Times frames in which each component should bump `field` exactly once; a pass that
// skipped some would look fast for the wrong reason.
template <class T>
void TimeFramesCountingEach(benchmark::State& state, Engine& engine,
                            const std::vector<T*>& components, int64_t T::*field,
                            const char* failure) {
    const int64_t before = Sum(components, field);
    for (auto _ : state) engine.Frame(kFrame);
    const int64_t n = static_cast<int64_t>(components.size());
    if (Sum(components, field) - before != state.iterations() * n) state.SkipWithError(failure);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FrameIdleComponents(benchmark::State& state) {
    Quiet();
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    Populate<Idle>(n);
    engine.Frame(kFrame);  // the Starts
    for (auto _ : state) engine.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameUpdatingComponents(benchmark::State& state) {
    Quiet();
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    const auto components = Populate<Ticking>(n);
    engine.Frame(kFrame);
    TimeFramesCountingEach(state, engine, components, &Ticking::ticks,
                           "not every component got its Update");
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
    Quiet();
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    const auto components = Populate<Looping>(n);
    for (Looping* c : components) c->StartCoroutine(c->Loop());
    engine.Frame(kFrame);
    TimeFramesCountingEach(state, engine, components, &Looping::resumes,
                           "not every routine resumed once a frame");
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Arg(10000);

// Items are routines looked at; most frames a waiting routine is only checked, and one
// frame in three it resumes. Started over three frames so each frame carries a third.
void BM_RoutineWaitForSeconds(benchmark::State& state) {
    Quiet();
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    std::vector<Looping*> components;
    for (int batch = 0; batch < 3; ++batch) {
        const auto made = Populate<Looping>(n / 3 + (batch < n % 3 ? 1 : 0));
        for (Looping* c : made) c->StartCoroutine(c->Patrol());
        components.insert(components.end(), made.begin(), made.end());
        engine.Frame(kFrame);
    }
    const int64_t before = Sum(components, &Looping::resumes);
    for (auto _ : state) engine.Frame(kFrame);
    const int64_t resumed = Sum(components, &Looping::resumes) - before;
    // 0.05 s is three frames of 1/60 s.
    const int64_t expected = state.iterations() * n / 3;
    if (resumed < expected - n || resumed > expected + n) {
        state.SkipWithError("routines did not resume every three frames");
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["resumes"] =
        benchmark::Counter(static_cast<double>(resumed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineWaitForSeconds)->Arg(100)->Arg(1000)->Arg(10000);

// Stopped routines are freed at the end of the frame, so a frame every so often keeps the
// list from growing without bound; its cost is shared by the routines it reaps.
constexpr int kStartsPerFrame = 1000;

void BM_StartStopRoutine(benchmark::State& state) {
    Quiet();
    Engine engine;
    Looping& c = GameObject::Create("Bench").AddComponent<Looping>();
    engine.Frame(kFrame);
    Coroutine last;
    int sinceFrame = 0;
    for (auto _ : state) {
        last = c.StartCoroutine(c.Loop());
        c.StopCoroutine(last);
        if (++sinceFrame == kStartsPerFrame) {
            sinceFrame = 0;
            engine.Frame(kFrame);
        }
    }
    if (last.IsRunning()) state.SkipWithError("a stopped routine still runs");
    if (c.resumes != 0) state.SkipWithError("a stopped routine resumed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartStopRoutine);

// One-shot routines (a flash, a sound cue) that end inside StartCoroutine.
void BM_StartFinishedRoutine(benchmark::State& state) {
    Quiet();
    Engine engine;
    Looping& c = GameObject::Create("Bench").AddComponent<Looping>();
    engine.Frame(kFrame);
    Coroutine last;
    int sinceFrame = 0;
    for (auto _ : state) {
        last = c.StartCoroutine(c.Done());
        if (++sinceFrame == kStartsPerFrame) {
            sinceFrame = 0;
            engine.Frame(kFrame);
        }
    }
    if (last.IsRunning()) state.SkipWithError("a routine that ended still runs");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartFinishedRoutine);

// Pickups and decoys come and go all round: Create, Awake, OnEnable, a slot in the Update
// list, then OnDisable, OnDestroy and the memory freed at the end of the same frame.
void BM_CreateDestroyObject(benchmark::State& state) {
    Quiet();
    Engine engine;
    for (auto _ : state) {
        GameObject& object = GameObject::Create("Bench");
        object.AddComponent<Ticking>();
        Object::Destroy(object);
        engine.Frame(kFrame);
    }
    if (engine.objectCount() != 0) state.SkipWithError("destroyed objects were not freed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateDestroyObject);

}  // namespace
}  // namespace hideout
