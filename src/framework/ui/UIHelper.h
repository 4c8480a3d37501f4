#pragma once

#include <functional>
#include <string>

#include "platform/core/Core.h"

namespace hideout {

/// Spawns popups by name from the templates under "Popups/".
class UIHelper {
public:
    /// The resource path of popup `name`.
    static std::string PopupPath(const std::string& name) {
        return std::string("Popups/").append(name);
    }

    /// Spawns "Popups/" + `name` under `parent` (the object named "Popups" when null), then
    /// calls `callback`, which can reach the new popup through its class's `instance()`.
    /// Null, with a log line, when there is no parent or no such template.
    static GameObject* ShowPopUp(const std::string& name, Transform* parent = nullptr,
                                 const std::function<void()>& callback = {});

    /// As ShowPopUp, but `callback` becomes the spawned popup's OnClose.
    template <class T>
    static GameObject* ShowPopUpWithCloseCallback(const std::string& name, Transform* parent,
                                                  std::function<void()> callback) {
        GameObject* popup = ShowPopUp(name, parent);
        if (!popup) return nullptr;
        if (T* component = popup->GetComponent<T>()) component->OnClose = std::move(callback);
        return popup;
    }

    /// Spawns "MessagePopup" and sets the text of the registered MessagePopup. `callback` is
    /// not used.
    static void ShowMessage(const std::string& msg, bool showCloseButton,
                            const std::function<void()>& callback = {});
    /// Spawns "SmallMessagePopup" and sets the registered MessagePopup's text, with its close
    /// button.
    static void ShowSmallMessage(const std::string& msg);
};

}  // namespace hideout
