/*
 * Entering idle requests the follow state at once; without a controller or state manager, nothing
 * happens.
 */
#include "ai/PetIdleState.h"

#include <string>

#include "ai/PET_STATE.h"
#include "ai/PetController.h"

namespace hideout {

void PetIdleState::OnEnable() {
    PetState::OnEnable();
    if (petController && petController->state)
        petController->state->ChangeState(std::string(PET_STATE::TargetPlayer));
}

}  // namespace hideout
