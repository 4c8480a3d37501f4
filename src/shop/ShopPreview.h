#pragma once

#include "economy/IItem.h"

namespace hideout {

/// The shop's one way to the character models: it shows an item on the player's character
/// while the shop is open (skins and hats on the player, pets beside it, emojis as its face),
/// and puts back what is in use when it closes.
namespace ShopPreview {

/// Shows item `id` of `category` on the character; a negative id takes that category off.
void Show(E_ITEM_CATEGORY category, int id);
/// Shows the item in use of every category.
void ShowInUse();

}  // namespace ShopPreview

}  // namespace hideout
