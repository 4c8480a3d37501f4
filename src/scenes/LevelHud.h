#pragma once

#include "player/SkillManager.h"
#include "round/Counter.h"
#include "round/GameManager.h"
#include "scenes/LevelFile.h"

namespace hideout {

/// The level's screens on one canvas: the level label, the pause button, the round clock,
/// the countdown text, the hider tally, the boost buttons, the tutorial hand, and the start,
/// lose, cleared, skins and pause panels, each button bound to the round controller; the
/// controller, the countdown and the boost buttons get their references.
void BuildLevelHud(const LevelData& level, GameManager& round, Counter& counter,
                   SkillManager& skills);

}  // namespace hideout
