/*
 * Combines the button's own state with that of the CanvasGroups above to gate clicks and choose
 * the tint.
 */
#include "platform/ui/Button.h"

#include "platform/ui/UiTree.h"

namespace hideout {

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() &&
           detail::GroupsAbove(gameObject(), true).interactable;
}

Vector4 Button::CurrentTint(bool groupsInteractable) const {
    // Disabled outranks pressed, even mid-press.
    if (!_interactable || !groupsInteractable) return _disabledTint;
    return _pressed ? _pressedTint : Vector4(1.0f);
}

void Button::OnDisable() {
    Component::OnDisable();
    // Otherwise the button could be re-enabled still tinted as pressed.
    _pressed = false;
}

}  // namespace hideout
