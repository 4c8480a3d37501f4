#include "framework/ui/ExitPopUp.h"

#include "platform/app/Application.h"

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

}  // namespace hideout
