#pragma once

#include "scenes/LevelFile.h"
#include "scenes/LevelWorld.h"

namespace hideout {

/// Gives a built level world its look — ground, walls, water, doors, portals, paint, coins,
/// chests and pick-ups drawn in the level's colour scheme — and its stage: the sun, the main
/// camera with its brain and a shot on the player's start, and the level's characters and
/// player standing at their spawns, and the HUD's label with the stored current level (which
/// keeps counting past the last scene). The round's own components take these over in later
/// work; until then they stand idle.
void DressLevel(const LevelData& level, const LevelWorld& world);

}  // namespace hideout
