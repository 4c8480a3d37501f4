#pragma once

#include "economy/IItem.h"

namespace hideout {

/// A skin of the catalogue; its class name is part of its storage keys.
class SkinItem final : public IItem {
public:
    SkinItem() : IItem("SkinItem") {}
    SkinItem(const SkinItem&) = default;
    SkinItem& operator=(const SkinItem&) = default;
};

}  // namespace hideout
