#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelWorld.h"
#include "world/ChangeColor.h"

namespace hideout {

/// The paint puddles' pink, which the prints they start are made of.
inline constexpr Vector4 kPaintColor{0.95f, 0.30f, 0.55f, 1.0f};

/// What the dressing put on the stage, for the round's components to take over.
struct LevelStage {
    /// Tagged "Player"; its model is the child "Model".
    Ref<GameObject> player;
    /// The level's characters, tagged "Hider", in spawn order; each with its skin models,
    /// all inactive, under child 0.
    std::vector<Ref<GameObject>> characters;
    /// Shared by every piece of ground and every wall, so one change recolours them all.
    std::shared_ptr<Material> groundMaterial;
    std::shared_ptr<Material> wallMaterial;
    /// The colour schemes a play of the level draws from, the level's own first.
    std::vector<ColorGround> schemes;
    /// Body colours for whoever puts on the plain skin, one each.
    std::vector<Vector4> palette;
    /// The dark body skin 11 wears.
    std::shared_ptr<Material> seekerVariant;
};

/// Gives a built level world its look — ground, walls, water, doors, portals, paint, coins,
/// chests and pick-ups drawn in the level's colour scheme — and its stage: the sun, the main
/// camera with its brain, and the level's characters and player standing at their spawns.
LevelStage DressLevel(const LevelData& level, const LevelWorld& world);

}  // namespace hideout
