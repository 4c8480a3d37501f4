#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/LevelFile.h"

namespace hideout {

/// The layer of the level's trigger volumes (doors, portals, paint, coins, chests, pick-ups),
/// which sight rays do not test.
inline constexpr int kPieceLayer = 2;

/// The objects a level's world was built from, for the managers that look after them later
/// (the walls manager switches `walls` between solid and trigger).
struct LevelWorld {
    /// Tagged "Ground", centred on the origin; its local scale is the arena's size.
    Ref<GameObject> ground;
    /// Every wall collider, solid.
    std::vector<Ref<BoxCollider>> walls;
    /// Invisible, solid edges where the map has no ground (void cells); never switched.
    std::vector<Ref<BoxCollider>> edges;
    /// Invisible, solid boxes over the walls of the arena's rim; never switched.
    std::vector<Ref<BoxCollider>> rim;
    std::vector<Ref<GameObject>> doors;
    std::vector<Ref<GameObject>> portals;
    std::vector<Ref<GameObject>> paints;
    std::vector<Ref<GameObject>> coins;
    std::vector<Ref<GameObject>> chests;
    std::vector<Ref<GameObject>> pickUps;
    Ref<GameObject> playerSpawn;
    std::vector<Ref<GameObject>> characterSpawns;
};

/// Builds the world of `level` in the active scene: a root "World" holding the LevelSettings,
/// the ground, walls, edges, the trigger volumes of its interactive pieces (each with a
/// LevelPiece) and the spawn points.
LevelWorld BuildLevelWorld(const LevelData& level);

}  // namespace hideout
