#pragma once

#include <string_view>

namespace hideout {

/// The pet's state names. Only the first two have state objects.
struct PET_STATE {
    static constexpr std::string_view Idle = "PetIdleState";
    static constexpr std::string_view TargetPlayer = "PetFollowPlayerState";
    static constexpr std::string_view FindHint = "PetFindHintState";
    static constexpr std::string_view SortHint = "PetSortHintState";
};

}  // namespace hideout
