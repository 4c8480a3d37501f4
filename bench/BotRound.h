#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>

#include "app/RoundReport.h"
#include "bot/AutoplayBot.h"
#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/nav/NavMesh.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/SceneList.h"

namespace hideout::bench {

/// Plays one headless round of `level` as the bot in `role` ("hide" or "seek"), from the
/// level's start panel to its result or `maxFrames` frames of 1/60 s, on the preference store
/// set up by the caller. The round's JSON line goes to `out`; `watch` runs once a frame while
/// the round is undecided. With `navmeshCache`, the navmesh is kept there as the game keeps
/// it. With `tailFrames`, the game runs on that many frames after the result, `watch` still
/// running (the result's own sounds, say). Returns the frames played up to the result.
inline int64_t PlayBotRound(int level, const char* role, uint32_t seed, std::ostream& out,
                            const std::function<void()>& watch = {}, int64_t maxFrames = 20'000,
                            const std::filesystem::path& navmeshCache = {},
                            int64_t tailFrames = 0) {
    Engine engine;
    if (!navmeshCache.empty()) NavMesh::SetCacheDirectory(navmeshCache);
    // Input reaches the screens' buttons through the runtime, as in the game.
    Runtime runtime(engine);
    // Headless and soundless, as the game's own headless runs: no clip is synthesized.
    Application::SetHeadless(true);
    runtime.StartAudio();
    Random::InitState(seed);
    RegisterScenes();
    PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
    RoundReport report("", true, out);
    AutoplayBot bot(role, seed);
    bool inTail = false;
    engine.AddStageHook(FrameStage::Tweens, [&] {
        report.Observe();
        bot.Step();
        if (watch && (inTail || report.decidedRounds() == 0)) watch();
    });
    engine.LoadSceneNow(level);
    int64_t frames = 0;
    for (; report.decidedRounds() == 0 && frames < maxFrames; ++frames) engine.Frame(1.0 / 60);
    inTail = true;
    for (int64_t i = 0; i < tailFrames; ++i) engine.Frame(1.0 / 60);
    return frames;
}

}  // namespace hideout::bench
