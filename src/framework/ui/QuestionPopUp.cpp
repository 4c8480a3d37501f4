#include "framework/ui/QuestionPopUp.h"

namespace hideout {

void QuestionPopUp::Awake() {
    PopupUI<QuestionPopUp>::Awake();
    if (IsDestroyPending()) return;
    Ref<QuestionPopUp> self(this);
    if (yesButton) {
        yesButton->onClick.AddListener([self] {
            if (!self || self->isClosing()) return;
            // Taken before the close, which may destroy the popup and its copy with it.
            const std::function<void()> onYes = std::move(self->_onYes);
            self->Close();
            if (onYes) onYes();
        });
    }
    if (noButton) {
        noButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
}

void QuestionPopUp::Ask(const std::string& text, std::function<void()> onYes) {
    if (question) question->SetText(text);
    _onYes = std::move(onYes);
    gameObject().SetActive(true);
}

}  // namespace hideout
