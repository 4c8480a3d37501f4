#pragma once

#include "economy/IItem.h"
#include "platform/core/Core.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace hideout {

/// Puts an item's look on a character figure, so the models and the icons (ItemIcons) are
/// drawn from the same catalogue data.
namespace ItemDressing {

/// Name of the object BuildHat makes.
inline constexpr const char* kHatName = "Hat";
/// Name of the object BuildPet makes.
inline constexpr const char* kPetName = "Pet";

/// Gives `body` the skin's materials: the body colour with its pattern, then the limbs'.
void DressSkin(SkinnedMeshRenderer& body, const IItem& skin);
/// Builds `hat` from its primitives on a child "Hat" of `head`, which stands at the head's
/// centre (a figure's head bone) and returns it. The primitives do not collide.
GameObject& BuildHat(Transform& head, const IItem& hat);
/// Removes every hat BuildHat put under `head`, at the end of the frame.
void RemoveHat(Transform& head);
/// Builds `pet`'s creature, feet at the origin of a child "Pet" of `parent`, and returns it.
GameObject& BuildPet(Transform& parent, const IItem& pet);

}  // namespace ItemDressing

}  // namespace hideout
