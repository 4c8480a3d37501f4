#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiEvent.h"

namespace hideout {

/// Turns taps on its object's graphics (or its children's) into clicks: a click is the
/// pointer going down on the button and coming up while still over it, with no scroll drag
/// in between. While held over it, the button's own graphics take the pressed tint.
/// A button that is not interactable clicks nothing and shows the disabled tint, but its
/// graphics still hide whatever is behind them from the pointer.
class Button final : public Component {
public:
    /// Called on each click. `onClick.Invoke()` clicks from code (interactable or not).
    UiEvent onClick;

    /// Default true.
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Interactable, enabled on an active object, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    /// The button a keyboard player lands on when its screen opens. Default false.
    bool firstFocus() const { return _firstFocus; }
    void SetFirstFocus(bool first) { _firstFocus = first; }
    /// Held down by the pointer, and the pointer is over it.
    bool isPressed() const { return _pressed; }

    /// Multiplies the colour of the button's own graphics while pressed. Default 78% grey.
    const Vector4& pressedTint() const { return _pressedTint; }
    void SetPressedTint(const Vector4& tint) { _pressedTint = tint; }
    /// Multiplies their colour while not interactable. Default half transparent.
    const Vector4& disabledTint() const { return _disabledTint; }
    void SetDisabledTint(const Vector4& tint) { _disabledTint = tint; }
    /// The tint for the current state, given whether the CanvasGroups above allow
    /// interaction.
    Vector4 CurrentTint(bool groupsInteractable) const;

    /// A disabled button lets go of its press.
    void OnDisable() override;

private:
    friend class EventSystem;

    bool _interactable = true;
    bool _pressed = false;
    bool _firstFocus = false;
    Vector4 _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Vector4 _disabledTint{1.0f, 1.0f, 1.0f, 0.5f};
};

}  // namespace hideout
