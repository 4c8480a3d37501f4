#pragma once

#include <vector>

#include "framework/singleton/KX_Singleton.h"
#include "platform/physics/BoxCollider.h"

namespace hideout {

/// Switches the level's walls between solid and passable.
class WallManager : public KX_Singleton<WallManager> {
public:
    std::vector<Ref<BoxCollider>> colliders;

    /// Characters pass through every wall.
    void SetTriggerWall();
    /// Every wall is solid again.
    void SetCollisionWall();
};

}  // namespace hideout
