#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animation.h"

namespace hideout {

/// A two-leaf door: its leaves swing when a character walks into its trigger volume.
class Door : public Component {
public:
    /// Which clip each leaf plays: "DoorAnim1" on the first leaf when set, else on the second.
    bool isLeft = false;
    /// The leaves' clip players, every one in the door's hierarchy in hierarchy order; found at
    /// set-up.
    std::vector<Ref<Animation>> anims;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hideout
