#pragma once

#include "economy/EmojiItem.h"
#include "shop/IItemUI.h"

namespace hideout {

/// A shop cell that shows a emoji.
class EmojiItemUI final : public ItemUIOf<EmojiItem> {};

}  // namespace hideout
