/*
 * Flips the trigger flag on the listed colliders, so walls stop or admit characters; empty entries
 * are skipped.
 */
#include "player/WallManager.h"

namespace hideout {

void WallManager::SetTriggerWall() {
    for (const Ref<BoxCollider>& wall : colliders) {
        if (wall) wall->SetTrigger(true);
    }
}

void WallManager::SetCollisionWall() {
    for (const Ref<BoxCollider>& wall : colliders) {
        if (wall) wall->SetTrigger(false);
    }
}

}  // namespace hideout
