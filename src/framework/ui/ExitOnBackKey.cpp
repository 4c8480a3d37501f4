#include "framework/ui/ExitOnBackKey.h"

#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/ExitPopUp.h"
#include "framework/ui/UIHelper.h"

namespace hideout {

void ExitOnBackKey::Back() {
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
