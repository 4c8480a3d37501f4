#pragma once

#include "platform/core/Core.h"
#include "shop/InGameShopPopup.h"

namespace hideout {

namespace ShopLayout {
/// The template cells of the four lists.
inline constexpr const char* kSkinCell = "Shop/SkinItemUI";
inline constexpr const char* kHatCell = "Shop/HatItemUI";
inline constexpr const char* kPetCell = "Shop/PetItemUI";
inline constexpr const char* kEmojiCell = "Shop/EmojiItemUI";
}  // namespace ShopLayout

/// The cosmetics shop inside the skins panel: four tabs over their scrolling lists in the
/// lower half (the character stays in view above), try-me and the selection's price beside
/// the character, and the panel's BACK button as the shop's close.
InGameShopPopup& BuildShop(GameObject& skinsPanel);

}  // namespace hideout
