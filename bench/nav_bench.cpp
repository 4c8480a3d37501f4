#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/nav/Nav.h"

// Every allocation in this program is counted, so a benchmark can report how many its loop
// made: path queries promise none. Kept out of line so the compiler does not pair the
// malloc inside one with the free inside the other and warn about a mismatch.
namespace {
std::atomic<long long> g_allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

// The biggest level we plan for: a 60 x 60 floor with 150 wall pieces scattered over it
// (straight and turned), and a 12 x 12 room with a doorway.
NavMeshSource LargeArena() {
    NavMeshSource source;
    source.ground = {Vector3(0.0f), 60.0f, 60.0f};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-27.0f, 27.0f);
    std::uniform_real_distribution<float> length(2.0f, 5.0f);
    std::uniform_int_distribution<int> turn(0, 7);
    while (source.obstacles.size() < 150) {
        const Vector3 centre(across(random), 1.0f, across(random));
        if (std::abs(centre.x - 20.0f) < 8.0f && std::abs(centre.z - 20.0f) < 8.0f) continue;
        source.obstacles.push_back(
            {centre, {length(random), 2.0f, 0.5f}, static_cast<float>(turn(random)) * 22.5f});
    }
    // The room, at (20, 20); its south wall has a 1.5-unit doorway.
    auto wall = [&](Vector3 centre, Vector3 size) { source.obstacles.push_back({centre, size}); };
    wall({20, 1, 26}, {12, 2, 0.5f});
    wall({14, 1, 20}, {0.5f, 2, 12});
    wall({26, 1, 20}, {0.5f, 2, 12});
    wall({16.625f, 1, 14}, {5.25f, 2, 0.5f});
    wall({23.375f, 1, 14}, {5.25f, 2, 0.5f});
    return source;
}

void BuildOrDie(benchmark::State& state) {
    std::string error;
    if (!NavMesh::Build(LargeArena(), NavMeshBuildSettings{}, error))
        state.SkipWithError(error.c_str());
}

std::vector<Vector3> PointsOnMesh(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> across(-29.0f, 29.0f);
    std::vector<Vector3> points;
    while (static_cast<int>(points.size()) < count) {
        Vector3 onMesh;
        if (NavMesh::SamplePosition({across(random), 0.0f, across(random)}, 0.5f, onMesh))
            points.push_back(onMesh);
    }
    return points;
}

void BM_NavMeshBuild(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    const NavMeshSource source = LargeArena();
    std::string error;
    for (auto _ : state) {
        if (!NavMesh::Build(source, NavMeshBuildSettings{}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["obstacles"] = static_cast<double>(source.obstacles.size());
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// Queries between random points all over the large arena, as seekers plan their hunts.
void BM_NavMeshPath(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    BuildOrDie(state);
    const std::vector<Vector3> from = PointsOnMesh(256, 1), to = PointsOnMesh(256, 2);
    NavMeshPath path;
    path.corners.reserve(256);
    size_t i = 0;
    long long complete = 0;
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        NavMesh::CalculatePath(from[i], to[i], NavMesh::AllAreas, path);
        complete += path.status == NavMeshPathStatus::PathComplete;
        benchmark::DoNotOptimize(path.corners.data());
        i = (i + 1) & 255;
    }
    const double queries = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/query"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / queries;
    state.counters["complete%"] = 100.0 * static_cast<double>(complete) / queries;
}
BENCHMARK(BM_NavMeshPath);

// One engine frame with N agents walking between random points of the large arena; agents
// that arrive get a new point (outside the timing).
void BM_CrowdFrame(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    BuildOrDie(state);
    const int count = static_cast<int>(state.range(0));
    const std::vector<Vector3> starts = PointsOnMesh(count, 3), goals = PointsOnMesh(512, 4);
    std::vector<NavMeshAgent*> agents;
    for (int a = 0; a < count; ++a) {
        GameObject& object = GameObject::Create("Agent");
        object.transform().SetPosition(starts[a]);
        agents.push_back(&object.AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(goals[a]);
    }
    size_t next = static_cast<size_t>(count);
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(kFrame);
        if (++frames % 30 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* agent : agents) {
                if (agent->remainingDistance() < 0.5f) {
                    agent->SetDestination(goals[next]);
                    next = (next + 1) % goals.size();
                }
            }
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdFrame)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout
