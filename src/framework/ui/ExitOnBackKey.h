#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// While its object is active, Escape (the back key on a phone) asks before the game quits:
/// it shows the ExitPopUp, and a second press while the question is up takes it back.
class ExitOnBackKey final : public Component {
public:
    void Update() override;
};

}  // namespace hideout
