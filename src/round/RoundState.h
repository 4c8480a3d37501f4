#pragma once

namespace hideout {

// The round's state as the round controller and the player controller keep it, for the
// characters and the tallies that only ask. Each answers no when the scene has no such
// controller.

/// Whether the level is a water map (characters swim); a scene without a round controller
/// is dry land.
bool IsWaterMap();
/// Whether the player took the seeker's role this round.
bool PlayerSeeks();
/// Whether the round stands lost: the lose panel is up, until a revive lifts it.
bool RoundLost();

}  // namespace hideout
