#pragma once

#include <functional>
#include <string>

#include "framework/ui/PopupUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hideout {

/// A popup with a line of text, closed by its close button, or by a touch anywhere on it when
/// it was shown without one.
class MessagePopup final : public PopupUI<MessagePopup> {
public:
    /// Scene data: the text label.
    Ref<Text> message;
    /// Scene data: the close button, or empty.
    Ref<Button> _closeBtn;
    /// Scene data: the game-button sound its own close plays. None plays nothing.
    std::function<void()> gameButtonSound;

    void Awake() override;
    /// Touches on the popup while it has no close button. (Back closes it through the
    /// screen's back key.)
    void Update() override;

    /// Shows `msg`, with the close button exactly when `showCloseButton`.
    void Set(const std::string& msg, bool showCloseButton);
    /// Replaces the text; an AUTO_CLOSE popup counts its delay again from now.
    void UpdateMsg(const std::string& msg);
    /// Plays the game-button sound and closes, active or not. The auto-close still goes
    /// through the base's Close.
    void Close() override;

    /// A touch went down on the popup: closes it when it shows no close button.
    void OnPointerDown();
};

}  // namespace hideout
