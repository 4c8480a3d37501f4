#include "framework/ui/ForceUpdate.h"

#include "framework/util/AppHelper.h"
#include "platform/app/Application.h"

namespace hideout {

void ForceUpdate::Awake() {
    PopupUI<ForceUpdate>::Awake();
    if (IsDestroyPending()) return;
    // The store link is built from our own settings, never from outside input.
    if (updateNowBtn) {
        updateNowBtn->onClick.AddListener([] { Application::OpenURL(AppHelper::GetAppUrl()); });
    }
    if (closePopUpBtn) {
        Ref<ForceUpdate> self(this);
        closePopUpBtn->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
}

void ForceUpdate::Start() {
    Component::Start();
    if (closePopUpBtn) closePopUpBtn->gameObject().SetActive(true);
}

}  // namespace hideout
