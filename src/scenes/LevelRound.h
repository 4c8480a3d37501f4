#pragma once

#include "scenes/LevelDressing.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelWorld.h"

namespace hideout {

/// Puts a dressed level in play: the round controller with its clocks, tally, boost buttons
/// and screens, the shot director's camera rig, the sound board, the colour schemes, the walls
/// manager, the ad service's controller, the run's surviving objects, and the player's and the
/// characters' parts (the mover, the countdown label above the head, the cage, the effects).
void BuildLevelRound(const LevelData& level, const LevelWorld& world, const LevelStage& stage);

}  // namespace hideout
