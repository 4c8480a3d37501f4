#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "HuntingRound.h"
#include "economy/USER_DATA.h"
#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "platform/prefs/PlayerPrefs.h"
#include "round/Counter.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

// Opening a level scene as Next or Restart does: the old scene goes, the file is read, the
// world, navmesh, characters and screens are built and started. Cold builds the navmesh each
// time (a first run, or no cache); baked reads it from the cache the game keeps.
void BM_OpenLevelScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool baked = state.range(1) != 0;
    Engine engine;
    std::optional<test::TempDir> cache;
    RegisterScenes();
    PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
    if (baked) {
        cache.emplace("hideout-bench-navmesh");
        NavMesh::SetCacheDirectory(cache->Path());
        engine.LoadSceneNow(level);  // fills the cache
    }
    for (auto _ : state) {
        engine.LoadSceneNow(level);
        engine.Frame(kFrame);
    }
    if (baked && !NavMesh::LastBuildWasCached()) state.SkipWithError("the cache was not used");
    state.SetLabel(baked ? "baked" : "cold");
}
BENCHMARK(BM_OpenLevelScene)
    ->ArgNames({"level", "baked"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Unit(benchmark::kMillisecond);

// One frame of a round under way, the characters roaming the navmesh: in Hide (one seeker,
// the rest hiding) and in Seek (every character hiding); with the third argument 1, the
// player's pet (the second of the catalogue) follows the player.
void BM_RoundFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool hide = state.range(1) != 0;
    const bool pet = state.range(2) != 0;
    Engine engine;
    RegisterScenes();
    PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
    const std::string usedPet(USER_DATA::UsedPet);
    if (pet) {
        PlayerPrefs::SetInt(usedPet, 1);
    } else {
        PlayerPrefs::DeleteKey(usedPet);
    }
    auto startRound = [&] { bench::StartHuntingRound(engine, level, hide, kFrame); };
    startRound();
    for (auto _ : state) {
        engine.Frame(kFrame);
        // Only live rounds count: once one is decided, start another.
        const GameManager* round = GameManager::Instance.Get();
        if (!round || round->cleared || round->gameIsOver) {
            state.PauseTiming();
            startRound();
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(hide ? "hide" : "seek").append(pet ? "+pet" : ""));
}
// Level 21 has the most furniture (doors, portals, paint, coins, chests, pick-ups): every
// trigger volume is live while the characters roam through them.
BENCHMARK(BM_RoundFrame)
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({30, 1, 0})
    ->Args({30, 0, 0})
    ->Args({21, 1, 0})
    ->Args({21, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout
