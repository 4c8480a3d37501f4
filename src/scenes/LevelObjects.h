#pragma once

#include "scenes/LevelFile.h"
#include "scenes/LevelWorld.h"

namespace hideout {

/// Gives a built level world its interactive furniture: the doors' swinging leaves, the
/// portals' pairs, the coins and chests that pay, the boost pick-ups, and the water surface
/// with its controller (shown on water maps only).
void BuildLevelObjects(const LevelData& level, const LevelWorld& world);

}  // namespace hideout
