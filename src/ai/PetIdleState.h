#pragma once

#include "ai/PetState.h"

namespace hideout {

/// The pet at rest: it hands over to following as soon as it is entered.
class PetIdleState : public PetState {
public:
    /// Asks for the follow state; being inside a switch, the request runs right after it.
    void OnEnable() override;
};

}  // namespace hideout
