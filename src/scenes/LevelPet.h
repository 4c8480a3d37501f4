#pragma once

#include "platform/core/Core.h"
#include "scenes/LevelFile.h"

namespace hideout {

/// The player's pet companion beside the player's start: its controller and agent on the
/// root, its model (dressed in the pet in use, hidden when there is none) as child 0, and its
/// state machine with the idle and follow states. It has no collider: it is only seen.
GameObject& BuildPet(const LevelData& level);

}  // namespace hideout
