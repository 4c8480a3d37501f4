#pragma once

#include "economy/IItem.h"

namespace hideout {

/// A hat of the catalogue; its class name is part of its storage keys.
class HatItem final : public IItem {
public:
    HatItem() : IItem("HatItem") {}
    HatItem(const HatItem&) = default;
    HatItem& operator=(const HatItem&) = default;
};

}  // namespace hideout
