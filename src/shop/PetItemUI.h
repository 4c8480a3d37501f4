#pragma once

#include "economy/PetItem.h"
#include "shop/IItemUI.h"

namespace hideout {

/// A shop cell that shows a pet.
class PetItemUI final : public ItemUIOf<PetItem> {};

}  // namespace hideout
