#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Render.h"
#include "platform/services/AdCards.h"
#include "platform/services/LocalAds.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWalls = 200;
constexpr int kCharacters = 10;

// Runs its character round a circle, as agents do across an arena, so poses, shadows and the
// follow camera all change every frame.
class Circler : public Component {
public:
    float radius = 3.0f;
    float phase = 0.0f;
    Vector3 centre{0.0f};
    void Update() override {
        phase += Time::deltaTime() * 0.8f;
        const Vector3 at = centre + Vector3(std::cos(phase), 0.0f, std::sin(phase)) * radius;
        transform().SetPosition(at);
        transform().SetRotation(Math::LookRotation(Vector3(-std::sin(phase), 0, std::cos(phase))));
    }
};

// A level the size the game ships: a 20 x 30 floor, 200 wall boxes in a maze-like scatter,
// ten characters (one a seeker with its sight fan), name labels, a dust trail and the follow
// camera.
void BuildArena() {
    RenderSettings& settings = RenderSettings::Get();
    settings.fog = true;
    settings.fogStartDistance = 18.0f;
    settings.fogEndDistance = 45.0f;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>(LightType::Directional);

    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetLocalScale({2.0f, 1.0f, 3.0f});
    ground.AddComponent<MeshRenderer>(PrimitiveType::Plane)
        .SetSharedMaterial(Material::Create({0.55f, 0.8f, 0.45f, 1.0f}, TextureKind::Grid));

    auto wall = Material::Create({0.95f, 0.85f, 0.7f, 1.0f}, TextureKind::Noise);
    for (int i = 0; i < kWalls; ++i) {
        GameObject& o = GameObject::Create("Wall");
        o.SetStatic(true);
        const float x = -9.5f + static_cast<float>((i * 7) % 20);
        const float z = -14.5f + static_cast<float>((i * 13) % 30);
        o.transform().SetPosition({x, 1.0f, z});
        o.transform().SetLocalScale({i % 3 == 0 ? 3.0f : 1.0f, 2.0f, i % 3 == 1 ? 3.0f : 1.0f});
        o.AddComponent<MeshRenderer>(PrimitiveType::Box).SetSharedMaterial(wall);
    }

    const char* states[] = {"Run", "Run",  "Run",   "Idle", "Seek",
                            "Run", "Won1", "Lost0", "Run",  "Swim"};
    GameObject* first = nullptr;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject& c = GameObject::Create("Character");
        auto& mover = c.AddComponent<Circler>();
        mover.radius = 2.0f + static_cast<float>(i % 4);
        mover.phase = static_cast<float>(i);
        mover.centre = {static_cast<float>(i % 3) * 4.0f - 4.0f, 0.0f,
                        static_cast<float>(i / 3) * 5.0f - 8.0f};
        c.AddComponent<Animator>().Play(states[i]);
        c.AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(
            Material::Create({0.3f + 0.07f * i, 0.6f, 1.0f - 0.07f * i, 1.0f}));
        GameObject& label = GameObject::Create("Name");
        label.transform().SetParent(&c.transform(), false);
        label.transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
        label.AddComponent<TextMesh>("Player " + std::to_string(i + 1)).characterSize = 0.4f;
        if (i == 4) {
            GameObject& sight = GameObject::Create("Sight");
            sight.transform().SetParent(&c.transform(), false);
            sight.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
            auto& spot = sight.AddComponent<Light>(LightType::Spot);
            spot.range = 6.0f;
            spot.spotAngle = 70.0f;
        }
        if (i == 0) {
            first = &c;
            auto& dust = c.AddComponent<ParticleSystem>(ParticleKind::Dust);
            dust.looping = true;
            dust.burstInterval = 0.15f;
        }
    }

    GameObject& shot = GameObject::Create("Follow");
    auto& vcam = shot.AddComponent<VirtualCamera>();
    if (first) vcam.follow = &first->transform();
    if (first) vcam.lookAt = &first->transform();
    vcam.followOffset = {0.0f, 14.0f, -8.0f};
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.AddComponent<CameraBrain>();
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

// Frames per second of the real window: the whole frame, drawing and the copy to the screen
// included. Run it under Xvfb to measure the software renderer.
// With Arg 1, the test ads are up as well: the banner strip and a rewarded video's card
// with its countdown (the game held behind it, as a phone holds an app behind an ad).
void BM_WindowFrame(benchmark::State& state) {
    const bool ads = state.range(0) != 0;
    if (!HasDisplay()) {
        state.SkipWithError("no display: set DISPLAY (for example under xvfb-run)");
        return;
    }
    const bool wasHeadless = Application::isHeadless();
    Application::SetHeadless(false);
    std::string error;
    std::unique_ptr<Window> window = Window::Open(WindowSettings{}, error);
    if (!window) {
        Application::SetHeadless(wasHeadless);
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    {
        Engine engine;
        Debug::SetLogEnabled(false);
        if (!RenderSystem::Get().Attach(*window, error)) {
            state.SkipWithError(("cannot draw: " + error).c_str());
        } else {
            BuildArena();
            std::shared_ptr<LocalAds> service;
            if (ads) {
                // The player decides: the card stays up for as long as the benchmark runs.
                service = std::make_shared<LocalAds>(AdsChoice::Player);
                LocalAds::Attach(engine, service);
                AdCards::Attach(service);
                service->ShowBanner();
                service->LoadRewardedVideo();
                while (!service->rewardedReady()) engine.Frame(kFrame);
                service->ShowRewardedVideo([] {}, [] {}, "Benchmark");
            }
            for (int i = 0; i < 30; ++i) engine.Frame(kFrame);  // uploads and warm-up
            for (auto _ : state) engine.Frame(kFrame);
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
            state.counters["drawCalls"] = RenderSystem::Get().drawCalls();
            state.SetLabel(window->rendererName() + ", " + std::to_string(window->drawableWidth()) +
                           " x " + std::to_string(window->drawableHeight()) + ", msaa " +
                           std::to_string(window->msaaSamples()));
        }
        Debug::SetLogEnabled(true);
    }
    window.reset();
    Application::SetHeadless(wasHeadless);
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames per second of a level-30 round in the window, uncapped, at each picture setting:
// multisampling (Arg 0: samples) and the render scale (Arg 1: percent). With 0 samples at 100
// the scene is drawn straight into the window.
void BM_WindowLevelFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: set DISPLAY (for example under xvfb-run)");
        return;
    }
    const bool wasHeadless = Application::isHeadless();
    Application::SetHeadless(false);
    Debug::SetLogEnabled(false);
    {
        Engine engine;
        Runtime runtime(engine);
        WindowSettings settings;
        settings.msaaSamples = static_cast<int>(state.range(0));
        settings.renderScale = static_cast<float>(state.range(1)) / 100.0f;
        std::string error;
        if (!runtime.OpenWindow(error, settings)) {
            state.SkipWithError(("no window: " + error).c_str());
        } else {
            RegisterScenes();
            PlayerPrefs::SetInt("User_Data_CurrentLevel", 30);
            engine.LoadSceneNow(30);
            engine.Frame(kFrame);
            GameManager::Instance->HideButton();
            // Past the hiding time: the seeker hunts with its fan out.
            for (int i = 0; i < 600; ++i) engine.Frame(kFrame);
            for (auto _ : state) {
                engine.Frame(kFrame);
                const GameManager* round = GameManager::Instance.Get();
                if (!round || round->cleared || round->gameIsOver) {
                    state.PauseTiming();
                    engine.LoadSceneNow(30);
                    engine.Frame(kFrame);
                    GameManager::Instance->HideButton();
                    for (int i = 0; i < 600; ++i) engine.Frame(kFrame);
                    state.ResumeTiming();
                }
            }
            const Window& window = *RenderSystem::Get().window();
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
            state.SetLabel(window.rendererName() + ", " + std::to_string(window.drawableWidth()) +
                           " x " + std::to_string(window.drawableHeight()) + ", msaa " +
                           std::to_string(window.msaaSamples()) +
                           (window.drawsDirect() ? ", direct" : ", off-screen"));
        }
    }
    Debug::SetLogEnabled(true);
    Application::SetHeadless(wasHeadless);
}
BENCHMARK(BM_WindowLevelFrame)
    ->ArgNames({"msaa", "scale"})
    ->Args({4, 100})
    ->Args({0, 100})
    ->Args({0, 75})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU side of a frame alone: gathering instances, character figures, fans, shadows,
// particles and labels into the frame packet. Needs no window.
void BM_PrepareFrame(benchmark::State& state) {
    Engine engine;
    Screen::SetSize(540, 960);
    BuildArena();
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    RenderSystem& system = RenderSystem::Get();
    for (auto _ : state) benchmark::DoNotOptimize(system.PrepareFrame().instances.data());
    state.counters["instances"] = static_cast<double>(system.lastFrame().instances.size());
}
BENCHMARK(BM_PrepareFrame)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same level: animators, figures, particles, the camera brain
// and the movers, without drawing (what the bot and the tests pay).
void BM_HeadlessFrame(benchmark::State& state) {
    Engine engine;
    BuildArena();
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout
