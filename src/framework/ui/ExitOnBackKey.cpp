#include "framework/ui/ExitOnBackKey.h"

#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/ExitPopUp.h"
#include "framework/ui/UIHelper.h"
#include "platform/input/Input.h"

namespace hideout {

namespace {
// A popup on show over the screen (a message, a question, the settings) has the back key to
// itself: the quit question must not open over it. Its window is what shows; a copy that
// lost its popup to the registered one keeps its root active with the window hidden.
bool OtherPopupOnShow() {
    const GameObject* layer = GameObject::Find("Popups");
    if (!layer) return false;
    for (int i = 0; i < layer->transform().childCount(); ++i) {
        const GameObject& popup = layer->transform().GetChild(i)->gameObject();
        if (!popup.activeSelf() || popup.GetComponent<ExitPopUp>()) continue;
        const Transform* window = popup.transform().Find("Window");
        if (window && window->gameObject().activeSelf()) return true;
    }
    return false;
}
}  // namespace

void ExitOnBackKey::Update() {
    if (!Input::GetKeyDown(Key::Escape) || OtherPopupOnShow()) return;
    if (ExitPopUp* question = ExitPopUp::instance()) {
        // Back on the question means no, as on a phone; a question put away is asked again.
        if (question->gameObject().activeSelf()) {
            question->Close();
        } else {
            question->gameObject().SetActive(true);
        }
        return;
    }
    UIHelper::ShowPopUp(CONFIG_POPUP::EXITPOPUP);
}

}  // namespace hideout
