/*
 * Shows a text and closes on the button or on a touch, depending on whether the button is active.
 * Both ways go through Close, which plays the sound and starts hiding once.
 */
#include "framework/ui/MessagePopup.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace hideout {

void MessagePopup::Awake() {
    PopupUI<MessagePopup>::Awake();
    if (IsDestroyPending()) return;
    if (_closeBtn) {
        Ref<MessagePopup> self(this);
        _closeBtn->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
}

void MessagePopup::Update() {
    const EventSystem* events = EventSystem::Find();
    if (!events || !events->pointer().down) return;
    // The hit is often a child such as the label, so the walk climbs its parents until it meets
    // this popup or runs out.
    const Graphic* hit = events->Raycast(events->pointer().position);
    // Only touches on this popup, not on whatever lies beside it.
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (t == &transform()) {
            OnPointerDown();
            return;
        }
    }
}

void MessagePopup::OnPointerDown() {
    if (_closeBtn && !_closeBtn->gameObject().activeSelf()) Close();
}

void MessagePopup::Set(const std::string& msg, bool showCloseButton) {
    if (message) message->SetText(msg);
    gameObject().SetActive(true);
    if (_closeBtn) _closeBtn->gameObject().SetActive(showCloseButton);
}

void MessagePopup::UpdateMsg(const std::string& msg) {
    if (message) message->SetText(msg);
    if (animate != PopUpAnimate::AUTO_CLOSE) return;
    // Dropping the old countdown first keeps it from closing the popup early on the new text.
    StopCoroutine(closeRoutine);
    closeRoutine = StartCoroutine(IEAutoClose());
}

void MessagePopup::Close() {
    // A second tap while hiding would otherwise repeat the sound and restart the hide.
    if (isClosing()) return;
    if (gameButtonSound) gameButtonSound();
    StartHide();
}

}  // namespace hideout
