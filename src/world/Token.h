#pragma once

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"

namespace hideout {

/// A coin (worth 1, spinning) or a chest (worth 3) that the player collects by walking into it.
class Token : public Component {
public:
    /// The effect left where it was taken; destroyed 2 s later.
    const Template* tokenParticle = nullptr;
    bool isChest = false;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hideout
