// What the level camera shows while a round is played headless, measured on the camera's
// real pose: how much of the frame is not the arena, whether the player stays clear of the
// HUD's top band, and whether the seeker is in view in Hide when it is near.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "platform/app/Application.h"
#include "platform/core/Core.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "round/GameManager.h"
#include "scenes/LevelFile.h"
#include "support/ArenaView.h"

namespace hideout {
namespace {

Arena LoadArena(int level) {
    Arena arena;
    std::string error;
    EXPECT_TRUE(arena.Load(level, error)) << error;
    return arena;
}

class CameraFraming : public ::testing::Test {
protected:
    CameraFraming() {
        options.headless = true;
        options.fixedStep = true;
        options.ads = AdsChoice::Grant;
        hooks.fresh = true;
    }
    ~CameraFraming() override { Application::Reset(); }

    void Run() {
        std::ostringstream out, err;
        ASSERT_EQ(RunGame(options, out, err, hooks), 0) << err.str();
    }

    Options options;
    RunHooks hooks;
};

struct Worst {
    float share = -1.0f;
    int64_t frame = -1;
    // The same with the void and open water inside the bounds counted as off the arena.
    float withVoid = -1.0f;
    // The player's head over the band's lower edge, in pixels (negative: below it).
    float overBand = -1.0e9f;
    int64_t overBandFrame = -1;
};

// Levels 1, 10 and 30 in both roles, the player standing still as in the screenshots of the
// release notes (seed 3): the opening shot, the play shot every half second, and the close-up
// when the round ends with one. Every settled frame shows under 15 % that is not arena, and
// the player's head is never under the HUD's top band (the clock and the tally).
TEST_F(CameraFraming, EveryShotStaysOnTheArenaAndKeepsThePlayerBelowTheHud) {
    for (const int level : {1, 10, 30}) {
        const Arena arena = LoadArena(level);
        for (const char* role : {"hide", "seek"}) {
            SCOPED_TRACE(std::string("level ") + std::to_string(level) + " " + role);
            options.level = level;
            options.role = role;
            options.seed = 3;
            options.frames = 60 * 40;
            std::map<std::string, Worst> worst;
            int checked = 0;
            hooks.everyFrame = [&] {
                const Camera* camera = Camera::main();
                GameManager* round = GameManager::Instance.Get();
                if (!camera || !round) return;
                const std::string shot = SettledShot(*camera);
                // The skins panel's shot shows the player up close with no HUD.
                if (shot.empty() || shot == "PlayerSkin") return;
                // The opening shot at its first settled frame, the others twice a second.
                if (shot == "Far" ? worst.count("Far") > 0 : Time::frameCount() % 30 != 0) return;
                ++checked;
                const float share = arena.OffArenaShare(*camera);
                Worst& w = worst[shot];
                if (share > w.share) w.share = share, w.frame = Time::frameCount();
                w.withVoid = std::max(w.withVoid, arena.OffArenaShare(*camera, true));

                GameObject* player = GameObject::FindWithTag("Player");
                if (!player || shot == "Far" ||
                    (round->startPanel && round->startPanel->activeSelf())) {
                    return;
                }
                // The HUD at the top: the clock's seconds under its bar, and the tally's dots.
                float band = std::numeric_limits<float>::max();
                GameObject* seconds = GameObject::Find("Canvas/Timer/TimeText");
                if (seconds && seconds->activeInHierarchy()) {
                    band = seconds->GetComponent<RectTransform>()->ScreenRect().yMin();
                }
                GameObject* dots = GameObject::Find("Canvas/HiderCounter/Dots");
                if (dots && dots->activeInHierarchy() && dots->transform().childCount() > 0) {
                    band = std::min(band, dots->GetComponent<RectTransform>()->ScreenRect().yMin());
                }
                if (band == std::numeric_limits<float>::max()) return;
                // The top of the head of the standing figure, drawn half again as large when
                // seeking.
                const auto* figure = player->GetComponentInChildren<SkinnedMeshRenderer>();
                const float tall = 1.8f * (figure ? figure->transform().lossyScale().y : 1.0f);
                const Vector3 head = camera->WorldToScreenPoint(player->transform().position() +
                                                                Vector3(0.0f, tall, 0.0f));
                if (head.y - band > w.overBand)
                    w.overBand = head.y - band, w.overBandFrame = Time::frameCount();
            };
            Run();
            EXPECT_GT(checked, 20);
            for (const auto& [shot, w] : worst) {
                std::printf(
                    "level %d %s %s: worst %.1f %% past the arena at frame %lld (%.1f %% "
                    "counting its void), ",
                    level, role, shot.c_str(), w.share * 100.0f, static_cast<long long>(w.frame),
                    w.withVoid * 100.0f);
                if (w.overBandFrame < 0) {
                    std::printf("no HUD band\n");
                } else {
                    std::printf("head at least %.0f px under the HUD\n", -w.overBand);
                }
                EXPECT_LT(w.share, 0.15f) << shot << " at frame " << w.frame;
                EXPECT_LT(w.overBand, 0.0f) << shot << " at frame " << w.overBandFrame;
            }
            EXPECT_TRUE(worst.count("Far") && worst.count("ClosePlayer"));
        }
    }
}

// The top of the head of the player's standing figure, on the screen (origin bottom left):
// drawn half again as large when seeking.
float HeadOnScreen(const Camera& camera, const GameObject& player) {
    const auto* figure = player.GetComponentInChildren<SkinnedMeshRenderer>();
    const float tall = 1.8f * (figure ? figure->transform().lossyScale().y : 1.0f);
    return camera.WorldToScreenPoint(player.transform().position() + Vector3(0.0f, tall, 0.0f)).y;
}

// Seeking on every level, the player standing still: from the release, through the glide to
// the play shot, until the goal ("Find N!") goes, the player's head stays under the goal's
// pill with room to spare.
TEST_F(CameraFraming, InSeekTheGoalAtTheReleaseNeverCoversThePlayer) {
    float worst = std::numeric_limits<float>::max();
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        options.level = level;
        options.role = "seek";
        options.seed = 3;
        // Past the longest time to hide, the glide and the goal's 1.5 s.
        options.frames = 60 * 20;
        int shown = 0;
        float closest = std::numeric_limits<float>::max();
        int64_t closestFrame = -1;
        hooks.everyFrame = [&] {
            const Camera* camera = Camera::main();
            GameObject* pill = GameObject::Find("Canvas/SeekGoal/Banner");
            GameObject* player = GameObject::FindWithTag("Player");
            if (!camera || !pill || !player || !pill->activeInHierarchy()) return;
            ++shown;
            const float under = pill->GetComponent<RectTransform>()->ScreenRect().yMin() -
                                HeadOnScreen(*camera, *player);
            if (under < closest) closest = under, closestFrame = Time::frameCount();
        };
        Run();
        EXPECT_GT(shown, 60);
        std::printf("level %d: head at least %.0f px under the goal (frame %lld)\n", level, closest,
                    static_cast<long long>(closestFrame));
        EXPECT_GE(closest, 20.0f) << "frame " << closestFrame;
        worst = std::min(worst, closest);
    }
    std::printf("every level: head at least %.0f px under the goal\n", worst);
}

// Whether the straight line from the camera to `at` passes no wall.
bool Unblocked(const Arena& arena, const Camera& camera, const Vector3& at) {
    const Vector3 eye = camera.transform().position();
    return !arena.HitsWall(eye, at - eye, 1.0f);
}

// The bot hides on levels 1, 10 and 30, seeds 1 to 5. Whenever the seeker is within 8 m of
// the player, the play shot has it in view most of the time (a small arena in portrait
// cannot show both across it without showing sky); after a catch, the close-up shows the
// seeker and the caught player with no wall in front of either.
TEST_F(CameraFraming, InHideTheSeekerNearThePlayerIsInViewAndInTheCloseUpOfACatch) {
    constexpr float kNear = 8.0f;
    int nearFrames = 0;
    int seen = 0;
    int closeUps = 0;
    for (const int level : {1, 10, 30}) {
        const Arena arena = LoadArena(level);
        const int nearBefore = nearFrames;
        const int seenBefore = seen;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            options.level = level;
            options.role = "hide";
            options.autoplay = true;
            // The second round keeps the run going through the first one's close-up.
            options.rounds = 2;
            options.seed = seed;
            bool closeUpChecked = false;
            hooks.everyFrame = [&] {
                const Camera* camera = Camera::main();
                const CameraBrain* brain = camera ? camera->GetComponent<CameraBrain>() : nullptr;
                GameObject* player = GameObject::FindWithTag("Player");
                Transform* seeker = Seeker();
                if (!brain || !brain->ActiveVirtualCamera() || !player || !seeker) return;
                const std::string shot = brain->ActiveVirtualCamera()->gameObject().name();
                const Vector3 body(0.0f, 1.0f, 0.0f);
                const Vector3 at = player->transform().position();
                if (shot == "ClosePlayer") {
                    const Vector3 apart = seeker->position() - at;
                    if (glm::length(Vector2(apart.x, apart.z)) > kNear) return;
                    ++nearFrames;
                    if (InView(*camera, seeker->position() + body)) ++seen;
                    return;
                }
                const GameManager* round = GameManager::Instance.Get();
                if (shot != "PlayerClosest" || brain->isBlending() || closeUpChecked || !round ||
                    !round->gameIsOver || round->cleared) {
                    return;
                }
                closeUpChecked = true;
                ++closeUps;
                for (const Vector3& who : {at + body, seeker->position() + body}) {
                    const Vector3 v = camera->WorldToViewportPoint(who);
                    EXPECT_TRUE(InView(*camera, who))
                        << "frame " << Time::frameCount() << " at " << v.x << ", " << v.y
                        << " share " << brain->ActiveVirtualCamera()->companionShare() << " apart "
                        << glm::length(seeker->position() - at);
                    EXPECT_TRUE(Unblocked(arena, *camera, who)) << "frame " << Time::frameCount();
                }
            };
            Run();
        }
        std::printf("level %d: seeker within %.0f m in view in %d of %d play frames\n", level,
                    kNear, seen - seenBefore, nearFrames - nearBefore);
    }
    std::printf("seeker within %.0f m in view in %d of %d play frames (%.1f %%); %d close-ups\n",
                kNear, seen, nearFrames, 100.0f * seen / std::max(nearFrames, 1), closeUps);
    ASSERT_GT(nearFrames, 600);
    EXPECT_GT(closeUps, 0);
    // A play shot that ignores the seeker has it in view about a third of the time.
    EXPECT_GE(static_cast<float>(seen) / nearFrames, 0.6f);
}

}  // namespace
}  // namespace hideout
