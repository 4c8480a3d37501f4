#pragma once

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"

namespace hideout {

/// The boosts a level's pick-ups grant.
enum class SKILLBUFF { SPEED = 0, IGNOREDWALL = 1 };

/// A pick-up that gives the player a 5-second boost when it walks into it. It sits on a child
/// of the pick-up; taking it switches off the whole pick-up for the rest of the level.
class ItemBuff : public Component {
public:
    SKILLBUFF skillBuff = SKILLBUFF::SPEED;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hideout
