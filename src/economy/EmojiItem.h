#pragma once

#include "economy/IItem.h"

namespace hideout {

/// A emoji of the catalogue; its class name is part of its storage keys.
class EmojiItem final : public IItem {
public:
    EmojiItem() : IItem("EmojiItem") {}
    EmojiItem(const EmojiItem&) = default;
    EmojiItem& operator=(const EmojiItem&) = default;
};

}  // namespace hideout
