#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// Marks the screen that asks before the game quits: on it, back (Escape, the back key on a
/// phone, the pad's B) shows the ExitPopUp, and back again while the question is up takes it
/// back. The screen's back-key handler calls Back, so one press is answered once.
class ExitOnBackKey final : public Component {
public:
    /// What back does on this screen now.
    void Back();
};

}  // namespace hideout
