#pragma once

#include "economy/IItem.h"

namespace hideout {

/// A pet of the catalogue; its class name is part of its storage keys.
class PetItem final : public IItem {
public:
    PetItem() : IItem("PetItem") {}
    PetItem(const PetItem&) = default;
    PetItem& operator=(const PetItem&) = default;
};

}  // namespace hideout
