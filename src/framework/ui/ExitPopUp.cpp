#include "framework/ui/ExitPopUp.h"

#include "platform/app/Application.h"
#include "platform/ui/EventSystem.h"

namespace hideout {

void ExitPopUp::Awake() {
    PopupUI<ExitPopUp>::Awake();
    if (IsDestroyPending()) return;
    // The frame loop ends after this frame and the game exits with 0, saving as it goes.
    if (yesButton) yesButton->onClick.AddListener([] { Application::Quit(); });
    if (noButton) {
        Ref<ExitPopUp> self(this);
        noButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
}

void ExitPopUp::OnEnable() {
    PopupUI<ExitPopUp>::OnEnable();
    FocusNo();
}

void ExitPopUp::Start() {
    PopupUI<ExitPopUp>::Start();
    FocusNo();
}

void ExitPopUp::FocusNo() {
    if (EventSystem* events = EventSystem::Find(); events && noButton) {
        events->SetFocus(noButton.Get());
    }
}

}  // namespace hideout
