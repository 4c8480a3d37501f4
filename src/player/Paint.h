#pragma once

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"

namespace hideout {

/// A paint puddle: the player or a hider who steps into its trigger volume leaves a trail of
/// footprints for a while. Needs a trigger collider on the same object.
class Paint : public Component {
public:
    /// One print: a root whose child 0 and child 1 are the two feet.
    const Template* footPrint = nullptr;
    /// Seconds the trail lasts, and seconds each of its prints stays.
    float duration = 5.0f;

    /// Starts a trail on whoever stepped in; every entry starts one more.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hideout
