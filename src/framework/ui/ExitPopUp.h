#pragma once

#include "framework/ui/PopupUI.h"
#include "platform/ui/Button.h"

namespace hideout {

/// Asks before the game quits: yes quits, no closes the question.
class ExitPopUp final : public PopupUI<ExitPopUp> {
public:
    /// Scene data.
    Ref<Button> yesButton;
    Ref<Button> noButton;

    void Awake() override;
};

}  // namespace hideout
