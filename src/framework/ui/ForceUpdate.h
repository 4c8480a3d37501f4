#pragma once

#include "framework/ui/PopupUI.h"
#include "platform/ui/Button.h"

namespace hideout {

/// Asks the player to update: one button opens the app's store page, the other closes it.
class ForceUpdate final : public PopupUI<ForceUpdate> {
public:
    /// Scene data.
    Ref<Button> updateNowBtn;
    Ref<Button> closePopUpBtn;

    void Awake() override;
    /// The close button is always offered.
    void Start() override;
};

}  // namespace hideout
