// What the play camera shows a player on a portrait phone (540 x 960), over the built-in bot's
// rounds on every level, in both roles, seeds 1 to 3. Counters:
//   floor_width_m       median width of floor across the screen at the player's feet
//   occluded_pct        play frames in which something drawn solid covers the player's feet
//                       or head from the camera
//   seeker_in_view_pct  Hide: of the play frames with the seeker within 8 m, those with it
//                       on screen
//   off_arena_pct       mean share of the frame that is not the arena (sky, past its bounds)
//   off_arena_max_pct   the largest share in any sampled play frame
//   figure_height_pct   median height of the player's figure as a share of the screen
// Run from build/release/bench/: ./camera_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/app/Application.h"
#include "platform/render/FramePacket.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "support/ArenaView.h"

namespace hideout {
namespace {

constexpr float kSeekerNear = 8.0f;
// Play frames are looked at every few frames; the frame's share past the arena, which casts
// a ray per sampled pixel, less often.
constexpr int kEvery = 3;
constexpr int kOffArenaEvery = 30;

struct Figures {
    std::vector<float> widths;
    std::vector<float> figureHeights;
    int64_t frames = 0;
    int64_t occluded = 0;
    int64_t seekerNear = 0;
    int64_t seekerSeen = 0;
    double offSum = 0.0;
    int64_t offFrames = 0;
    float offMax = 0.0f;
    int worstLevel = 0;
    std::string worstRole;
    uint32_t worstSeed = 0;
    int64_t worstFrame = 0;
};

bool Within(const Transform* t, const Transform& root) {
    for (; t; t = t->parent()) {
        if (t == &root) return true;
    }
    return false;
}

// Whether a solid drawn mesh lies across the lines from the camera to the player's feet or
// head without being faded for it.
bool Occluded(const Camera& camera, const GameObject& player, float tall) {
    FramePacket::Sightlines toPlayer;
    toPlayer.eye = camera.transform().position();
    const Vector3 at = player.transform().position();
    toPlayer.ends[0] = at + Vector3(0.0f, 0.25f, 0.0f);
    toPlayer.ends[1] = at + Vector3(0.0f, tall, 0.0f);
    toPlayer.count = 2;
    const FramePacket::Sightlines drawn = FramePacket::Sightlines::Of(camera);
    for (Renderer* renderer : RenderRegistry::Get().renderers) {
        auto* mesh = dynamic_cast<MeshRenderer*>(renderer);
        if (!mesh || Within(&mesh->transform(), player.transform())) continue;
        // See-through things (a cage, a puddle) hide nothing.
        const auto& slots = mesh->sharedMaterials();
        if (!slots.empty() && slots[0] && slots[0]->isTranslucent()) continue;
        if (!toPlayer.Cross(mesh->drawnMesh(), mesh->transform().localToWorldMatrix())) continue;
        if (drawn.Fades(*mesh)) continue;
        return true;
    }
    return false;
}

float FigureTall(const GameObject& player) {
    const auto* figure = player.GetComponentInChildren<SkinnedMeshRenderer>();
    return 1.8f * (figure ? figure->transform().lossyScale().y : 1.0f);
}

void PlayRound(int level, const char* role, uint32_t seed, const Arena& arena, Figures& out) {
    Options options;
    options.headless = true;
    options.fixedStep = true;
    options.autoplay = true;
    options.ads = AdsChoice::Grant;
    options.level = level;
    options.role = role;
    options.seed = seed;
    options.frames = 60 * 180;
    RunHooks hooks;
    hooks.fresh = true;
    const bool hiding = std::string(role) == "hide";
    hooks.everyFrame = [&] {
        if (Time::frameCount() % kEvery != 0) return;
        const Camera* camera = Camera::main();
        const GameManager* round = GameManager::Instance.Get();
        const PlayerController* controller = PlayerController::Instance.Get();
        if (!camera || !round || !controller || !controller->canRun) return;
        if (!round->ActivePanelName().empty() || round->gameIsOver) return;
        const std::string shot = SettledShot(*camera);
        if (shot != "ClosePlayer" && shot != "PlayerSeek") return;
        const GameObject& player = controller->gameObject();
        const Vector3 at = player.transform().position();
        const float tall = FigureTall(player);
        ++out.frames;
        out.widths.push_back(FloorWidthAt(*camera, at));
        const float feet = camera->WorldToScreenPoint(at).y;
        const float head = camera->WorldToScreenPoint(at + Vector3(0.0f, tall, 0.0f)).y;
        out.figureHeights.push_back(std::abs(head - feet) / Screen::height());
        if (Occluded(*camera, player, tall)) ++out.occluded;
        if (hiding) {
            if (const Transform* seeker = Seeker()) {
                const Vector3 apart = seeker->position() - at;
                if (glm::length(Vector2(apart.x, apart.z)) <= kSeekerNear) {
                    ++out.seekerNear;
                    if (InView(*camera, seeker->position() + Vector3(0.0f, 1.0f, 0.0f)))
                        ++out.seekerSeen;
                }
            }
        }
        if (Time::frameCount() % kOffArenaEvery == 0) {
            const float share = arena.OffArenaShare(*camera);
            out.offSum += share;
            ++out.offFrames;
            if (share > out.offMax) {
                out.offMax = share;
                out.worstLevel = level;
                out.worstRole = role;
                out.worstSeed = seed;
                out.worstFrame = Time::frameCount();
            }
        }
    };
    std::ostringstream sink, err;
    if (RunGame(options, sink, err, hooks) != 0) std::fprintf(stderr, "%s", err.str().c_str());
    Application::Reset();
}

float Median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_PlayCameraOverBotRounds(benchmark::State& state) {
    Figures figures;
    for (auto _ : state) {
        figures = {};
        for (int level = 1; level <= 30; ++level) {
            Arena arena;
            std::string error;
            if (!arena.Load(level, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            for (const char* role : {"hide", "seek"}) {
                for (uint32_t seed = 1; seed <= 3; ++seed)
                    PlayRound(level, role, seed, arena, figures);
            }
        }
    }
    const auto pct = [](int64_t part, int64_t whole) {
        return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    state.counters["floor_width_m"] = Median(figures.widths);
    state.counters["occluded_pct"] = pct(figures.occluded, figures.frames);
    state.counters["seeker_in_view_pct"] = pct(figures.seekerSeen, figures.seekerNear);
    state.counters["off_arena_pct"] =
        figures.offFrames > 0 ? 100.0 * figures.offSum / static_cast<double>(figures.offFrames)
                              : 0.0;
    state.counters["off_arena_max_pct"] = 100.0 * figures.offMax;
    state.counters["figure_height_pct"] = 100.0 * Median(figures.figureHeights);
    state.counters["play_frames"] = static_cast<double>(figures.frames);
    std::printf(
        "most past the arena: level %d %s seed %u frame %lld; seeker near in %lld sampled "
        "frames\n",
        figures.worstLevel, figures.worstRole.c_str(), figures.worstSeed,
        static_cast<long long>(figures.worstFrame), static_cast<long long>(figures.seekerNear));
}
BENCHMARK(BM_PlayCameraOverBotRounds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hideout
