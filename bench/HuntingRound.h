#pragma once

#include "platform/core/Core.h"
#include "round/Counter.h"
#include "round/GameManager.h"

namespace hideout::bench {

/// Opens `level`, picks the role and runs past the level's own hiding time (level 30 gives
/// 8 s), so that every frame measured after it is a hunting frame.
inline void StartHuntingRound(Engine& engine, int level, bool hide, double frame) {
    engine.LoadSceneNow(level);
    engine.Frame(frame);
    if (hide) {
        GameManager::Instance->HideButton();
    } else {
        GameManager::Instance->SeekButton();
    }
    const int hiding = Counter::Instance ? Counter::Instance->timeToHide : 5;
    const int frames = static_cast<int>((hiding + 1.5) / frame);
    for (int i = 0; i < frames; ++i) engine.Frame(frame);
}

}  // namespace hideout::bench
