#pragma once

#include "economy/SkinItem.h"
#include "shop/IItemUI.h"

namespace hideout {

/// A shop cell that shows a skin.
class SkinItemUI final : public ItemUIOf<SkinItem> {};

}  // namespace hideout
