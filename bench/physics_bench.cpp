#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

// Queries and moves run many times a frame; they must not allocate once warmed up. Every
// allocation of the program is counted so each benchmark can report its own share.
// (The replacement pairs malloc with free; the compiler cannot tell it is a replacement.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
uint64_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace hideout {
namespace {

constexpr float kHalfArena = 40.0f;

/// A walled arena of 80 x 80 with 196 walls inside it, 0.2 thick, set on a grid and turned
/// every which way, as a level's rooms and hedges are: 200 static boxes in all.
struct Arena {
    Arena() {
        Debug::SetLogEnabled(false);
        auto wall = [](Vector3 at, Vector3 size, float yaw) {
            GameObject& o = GameObject::Create("wall");
            o.SetStatic(true);
            o.transform().SetPosition(at);
            o.transform().SetEulerAngles({0, yaw, 0});
            o.AddComponent<BoxCollider>(size);
        };
        wall({kHalfArena, 0, 0}, {0.2f, 3, 2 * kHalfArena}, 0);
        wall({-kHalfArena, 0, 0}, {0.2f, 3, 2 * kHalfArena}, 0);
        wall({0, 0, kHalfArena}, {2 * kHalfArena, 3, 0.2f}, 0);
        wall({0, 0, -kHalfArena}, {2 * kHalfArena, 3, 0.2f}, 0);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> yaw(0, 180);
        for (int i = 0; i < 14; ++i) {
            for (int j = 0; j < 14; ++j) {
                const float x = -32.5f + 5.0f * static_cast<float>(i);
                const float z = -32.5f + 5.0f * static_cast<float>(j);
                wall({x, 0, z}, {3, 3, 0.2f}, yaw(random));
            }
        }
    }
    Engine engine;
};

/// Points and directions spread over the arena, made once so the loop measures the query.
struct Probes {
    explicit Probes(size_t count) {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coord(-kHalfArena + 1, kHalfArena - 1);
        std::uniform_real_distribution<float> angle(0, 6.2831853f);
        for (size_t i = 0; i < count; ++i) {
            points.emplace_back(coord(random), 1.6f, coord(random));
            const float a = angle(random);
            directions.emplace_back(std::cos(a), 0, std::sin(a));
            yaws.push_back(a * Math::Rad2Deg);
        }
    }
    std::vector<Vector3> points;
    std::vector<Vector3> directions;
    std::vector<float> yaws;
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(g_allocations - before) /
                                                     static_cast<double>(state.iterations()));
}

// A seeker's sight checks: rays of up to 20 units across the arena.
void BM_Raycast(benchmark::State& state) {
    Arena arena;
    const Probes probes(1024);
    size_t i = 0;
    int hits = 0;
    RaycastHit hit;
    Physics::Raycast(probes.points[0], probes.directions[0], hit, 20.0f);  // warm up
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        hits += Physics::Raycast(probes.points[i], probes.directions[i], hit, 20.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        i = (i + 1) & 1023;
    }
    ReportAllocations(state, before);
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast);

// Catch checks and placement tests: a 2 x 2 box, turned, anywhere in the arena.
void BM_OverlapBox(benchmark::State& state) {
    Arena arena;
    const Probes probes(1024);
    std::vector<Collider*> found;
    found.reserve(16);
    size_t i = 0;
    int total = 0;
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        total += Physics::OverlapBox(probes.points[i], {1, 1, 1},
                                     Math::Euler({0, probes.yaws[i], 0}), found);
        i = (i + 1) & 1023;
    }
    ReportAllocations(state, before);
    state.counters["found/op"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapBox);

// The player running diagonally into the arena's east wall at 15 units/s, sliding along it;
// the argument is the frame's delta in milliseconds (16: a normal frame, 333: the capped one).
void BM_MoveSlidingAlongAWall(benchmark::State& state) {
    Arena arena;
    GameObject& player = GameObject::Create("player");
    CharacterController& mover = player.AddComponent<CharacterController>();
    const float step = 15.0f * static_cast<float>(state.range(0)) / 1000.0f;
    const Vector3 motion = step * glm::normalize(Vector3(1, 0, 1));
    const Vector3 start(kHalfArena - 1.0f, 0, -kHalfArena + 1.0f);
    player.transform().SetPosition(start);
    mover.Move(motion);  // warm up
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        mover.Move(motion);
        if (player.transform().position().z > kHalfArena - 2.0f)
            player.transform().SetPosition(start);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveSlidingAlongAWall)->Arg(16)->Arg(333);

// One physics step of a busy round: 30 characters walking circles through 50 trigger zones
// among the arena's walls, trigger messages included.
class Counter : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int64_t enters = 0;
    int64_t exits = 0;
};

void BM_StepThirtyCharactersFiftyTriggers(benchmark::State& state) {
    Arena arena;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coord(-kHalfArena + 4, kHalfArena - 4);
    Counter* counter = nullptr;
    for (int i = 0; i < 50; ++i) {
        GameObject& zone = GameObject::Create("zone");
        zone.SetStatic(true);
        zone.transform().SetPosition({coord(random), 0, coord(random)});
        zone.AddComponent<BoxCollider>(Vector3(3, 3, 3)).SetTrigger(true);
        if (!counter) counter = &zone.AddComponent<Counter>();
    }
    struct Walker {
        Transform* transform;
        Vector3 centre;
        float phase;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 30; ++i) {
        GameObject& o = GameObject::Create("character");
        o.AddComponent<CapsuleCollider>(0.4f, 1.8f);
        o.AddComponent<Counter>();
        walkers.push_back({&o.transform(), {coord(random), 0, coord(random)}, 0.7f * i});
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    float t = 0;
    int64_t messages = 0;
    const uint64_t before = g_allocations;
    for (auto _ : state) {
        t += static_cast<float>(Engine::kFixedDelta);
        for (const Walker& w : walkers) {
            const float a = 0.5f * t + w.phase;  // 3 units/s on a circle of 6
            w.transform->SetPosition(w.centre + 6.0f * Vector3(std::cos(a), 0, std::sin(a)));
        }
        world.Step();
        world.DispatchTriggers();
    }
    ReportAllocations(state, before);
    for (const auto& c : GameObject::FindGameObjectsWithTag("Untagged")) {
        if (auto* k = c->GetComponent<Counter>()) messages += k->enters + k->exits;
    }
    state.counters["messages/step"] =
        static_cast<double>(messages) / static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(world.touchingPairCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepThirtyCharactersFiftyTriggers);

}  // namespace
}  // namespace hideout
