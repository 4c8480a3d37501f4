#pragma once

#include "economy/HatItem.h"
#include "shop/IItemUI.h"

namespace hideout {

/// A shop cell that shows a hat.
class HatItemUI final : public ItemUIOf<HatItem> {};

}  // namespace hideout
