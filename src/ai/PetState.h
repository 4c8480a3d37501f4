#pragma once

#include "platform/core/Core.h"

namespace hideout {

class PetController;

/// Base of the pet's states: they act when their state objects are switched on.
class PetState : public Component {
public:
    /// The pet's controller (scene data).
    Ref<PetController> petController;
};

}  // namespace hideout
