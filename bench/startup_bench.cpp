#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "round/GameManager.h"
#include "round/LoadingPanel.h"
#include "scenes/SceneList.h"

// Start-up costs. The clips are made once per process, so each start-up figure is the cold
// one only when its benchmark runs alone:
//   startup_bench --benchmark_filter=BM_FirstEntryFrame/headless
//   xvfb-run -a startup_bench --benchmark_filter=BM_FirstEntryFrame/window
//   startup_bench --benchmark_filter=BM_StartToLevelFrame
//   startup_bench --benchmark_filter=BM_Replays

namespace hideout {
namespace {

using Clock = std::chrono::steady_clock;

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// From nothing to the entry scene's first frame drawn (in the window) or run (headless):
// the layers, the sound start, the scene list and the entry scene's build.
void BM_FirstEntryFrame(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    if (window && !HasDisplay()) {
        state.SkipWithError("no display: set DISPLAY (for example under xvfb-run)");
        return;
    }
    Debug::SetLogEnabled(false);
    Application::SetHeadless(!window);
    for (auto _ : state) {
        const auto start = Clock::now();
        Engine engine;
        Runtime runtime(engine);
        std::string error;
        if (window && !runtime.OpenWindow(error)) {
            state.SkipWithError(("no window: " + error).c_str());
            break;
        }
        runtime.StartAudio();
        RegisterScenes();
        engine.LoadSceneNow(0);
        runtime.Run(1);
        state.SetIterationTime(Seconds(start));
        // Leaving the runtime waits for the clip worker; not part of the first frame.
    }
    state.SetLabel(window ? "window" : "headless");
    Application::Reset();
}
BENCHMARK(BM_FirstEntryFrame)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From nothing to the first frame of the level the loading panel opens, headless.
void BM_StartToLevelFrame(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Application::SetHeadless(true);
    for (auto _ : state) {
        const auto start = Clock::now();
        Engine engine;
        Runtime runtime(engine);
        runtime.StartAudio();
        RegisterScenes();
        engine.LoadSceneNow(0);
        int frames = 0;
        while (SceneManager::GetActiveScene().buildIndex != 1 && frames < 100) {
            engine.Frame();
            ++frames;
        }
        engine.Frame();
        state.SetIterationTime(Seconds(start));
        state.counters["frames"] = frames + 1;
    }
    Application::Reset();
}
BENCHMARK(BM_StartToLevelFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Replay 200 times in one run, each through the entry scene's loading panel into level 1:
// what is left alive afterwards, against what was alive after the first.
void BM_Replays(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Application::SetHeadless(true);
    for (auto _ : state) {
        Engine engine;
        RegisterScenes();
        engine.LoadSceneNow(0);
        auto openLevel = [&engine] {
            for (int i = 0; i < 400; ++i) {
                engine.Frame();
                const LoadingPanel* panel = LoadingPanel::Instance();
                if (panel && !panel->gameObject().activeSelf()) return;
            }
        };
        openLevel();
        const auto objects = static_cast<double>(engine.objectCount());
        const auto kib = static_cast<double>(ResidentKiB());
        for (int replay = 0; replay < 200; ++replay) {
            GameManager::Instance->ReplayButton();
            engine.Frame();
            openLevel();
        }
        state.counters["objectsAfter1"] = objects;
        state.counters["objectsAfter201"] = static_cast<double>(engine.objectCount());
        state.counters["rssKiBAfter1"] = kib;
        state.counters["rssKiBAfter201"] = static_cast<double>(ResidentKiB());
    }
    Application::Reset();
}
BENCHMARK(BM_Replays)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hideout
