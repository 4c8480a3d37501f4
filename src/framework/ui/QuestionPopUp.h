#pragma once

#include <functional>
#include <string>

#include "framework/ui/PopupUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hideout {

/// A yes/no question before something that cannot be taken back: yes closes it and does the
/// thing, no (or back: Escape, the pad's B, through the screen's back key) only closes it. It opens
/// with the keys' focus on no, the answer that changes nothing.
class QuestionPopUp final : public PopupUI<QuestionPopUp> {
public:
    /// Scene data.
    Ref<Text> question;
    Ref<Button> yesButton;
    Ref<Button> noButton;

    void Awake() override;

    /// Shows `text` and runs `onYes` if the answer is yes.
    void Ask(const std::string& text, std::function<void()> onYes);

private:
    std::function<void()> _onYes;
};

}  // namespace hideout
