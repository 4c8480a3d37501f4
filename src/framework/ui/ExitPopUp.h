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
    /// Both put the focus on no (the scene data is set only after the first enable): yes
    /// quits at once, so the key that opened the question must not be one press from leaving.
    void OnEnable() override;
    void Start() override;

private:
    void FocusNo();
};

}  // namespace hideout
