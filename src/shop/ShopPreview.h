#pragma once

#include "economy/IItem.h"

namespace hideout {

/// The shop's one way to the character models: it shows an item on the player's character
/// while the shop is open (skins and hats on the player, pets beside it, emojis as its face),
/// and puts back what is in use when it closes.
namespace ShopPreview {

/// Shows item `id` of `category` on the character; a negative id takes that category off.
/// A pet comes to stand beside the character, facing the way it faces, until ShowInUse.
void Show(E_ITEM_CATEGORY category, int id);
/// Shows the pet in use beside the character, as Show does.
void ShowPetInUse();
/// Shows the item in use of every category, the pet back with the player to follow them.
void ShowInUse();

}  // namespace ShopPreview

}  // namespace hideout
