#pragma once

#include <memory>

#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "scenes/LevelWorld.h"

namespace hideout {

/// The clues that give an unseen hider away in Seek, made to be read on a phone: the
/// "DustDirtyPoof" cloud a character kicks up and the prints a paint puddle's trail lays. Both
/// take a colour that stands out from `floor` as it is painted when they show.
///
/// Sizes come from the widest play shot: it shows up to 18 m of floor on a 540 x 960 portrait
/// screen, about 45 px a metre at its far edge and 80 at its near one. A cloud about a
/// character's height across (1.2 to 1.6 m, puffs of up to 0.6 m) and a foot 0.4 m long are then 20
/// px and more wherever they show.
void AddDustCloud(GameObject& character, std::shared_ptr<Material> floor);

/// Registers the print the puddles lay and hands it to every puddle of `world`.
void BuildFootPrints(const LevelWorld& world, std::shared_ptr<Material> floor);

}  // namespace hideout
