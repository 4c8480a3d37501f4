/*
 * Spawns popups from templates by name. ShowPopUp settles the parent first, then loads the
 * template, so either failure returns before an object is made. The message helpers go through it
 * and then fill in the text through the registered MessagePopup rather than the returned object.
 */
#include "framework/ui/UIHelper.h"

#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/MessagePopup.h"

namespace hideout {

GameObject* UIHelper::ShowPopUp(const std::string& name, Transform* parent,
                                const std::function<void()>& callback) {
    if (!parent) {
        GameObject* popups = GameObject::Find("Popups");
        if (!popups) {
            Debug::LogWarning(
                std::string("no \"Popups\" object to show ").append(name).append(" in"));
            return nullptr;
        }
        parent = &popups->transform();
    }
    const Template* original = Resources::Load(PopupPath(name));
    if (!original) {
        Debug::LogWarning(std::string("no popup template ").append(PopupPath(name)));
        return nullptr;
    }
    GameObject& popup = Instantiate(*original, parent);
    // Runs last, once the popup exists, so the callback can find it; both early returns above skip
    // it.
    if (callback) callback();
    return &popup;
}

void UIHelper::ShowMessage(const std::string& msg, bool showCloseButton,
                           const std::function<void()>& /*callback*/) {
    ShowPopUp(CONFIG_POPUP::Message_Popup);
    if (MessagePopup* popup = MessagePopup::instance()) popup->Set(msg, showCloseButton);
}

void UIHelper::ShowSmallMessage(const std::string& msg) {
    ShowPopUp(CONFIG_POPUP::SMALLMESSAGEPOPUP, nullptr, [msg] {
        if (MessagePopup* popup = MessagePopup::instance()) popup->Set(msg, true);
    });
}

}  // namespace hideout
