#pragma once

#include "platform/core/Component.h"

namespace hideout {

/// What a piece of a level's world is, as the level file placed it. The interactive parts
/// (doors, portals, tokens, pick-ups, paint) read their settings from here when they set up.
class LevelPiece final : public Component {
public:
    enum class Kind {
        Door,            ///< a two-leaf door in a doorway
        Portal,          ///< one end of a portal pair
        Paint,           ///< a paint puddle that starts footprint trails
        Coin,            ///< worth 1
        Chest,           ///< worth 3
        SpeedPickUp,     ///< a timed speed boost
        WallPickUp,      ///< a timed walk-through-walls boost
        PlayerSpawn,     ///< where the player starts
        CharacterSpawn,  ///< where a level character starts
    };

    LevelPiece(Kind kind, int index) : kind(kind), index(index) {}

    /// What it is.
    Kind kind;
    /// Portal: the pair number 1..9 (both ends share it). Door: 1 when its leaves sit in a
    /// wall line along x, 2 along z. Spawns: their order in the file. Otherwise 0.
    int index;
};

}  // namespace hideout
