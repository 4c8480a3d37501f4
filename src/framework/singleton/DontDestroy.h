#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Marks the root object that carries it to survive scene loads.
class DontDestroy : public Component {
public:
    /// Moves the object to the set that survives loads.
    void Awake() override;
};

}  // namespace hideout
