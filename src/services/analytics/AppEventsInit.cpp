#include "services/analytics/AppEventsInit.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/services/Services.h"

namespace hideout {

namespace {

void ActivateApp() {
    Services::AppEvents().ActivateApp();
}

}  // namespace

void AppEventsInit::Awake() {
    KX_PersistentSingleton<AppEventsInit>::Awake();
    // A scene's duplicate is about to go; the first instance already started the logger.
    if (gameObject().IsDestroyPending()) return;

    AddOnInitialized(ActivateApp);
    AppEventLogger& logger = Services::AppEvents();
    if (logger.IsInitialized()) {
        ActivateApp();
        return;
    }
    Ref<AppEventsInit> self(this);
    logger.Initialize(
        [self] {
            if (!Services::AppEvents().IsInitialized()) {
                Debug::LogService("The app-event logger did not start", LogType::Error);
                return;
            }
            // Activation is signalled here and once more by the handler added above: the
            // start-up sequence signals it both ways.
            ActivateApp();
            if (self) self->RaiseOnInitialized();
        },
        // Hiding and showing the game needs nothing from us.
        [](bool /*shown*/) {});
}

void AppEventsInit::OnApplicationPause(bool paused) {
    if (paused) return;
    AppEventLogger& logger = Services::AppEvents();
    if (logger.IsInitialized()) {
        ActivateApp();
    } else {
        logger.Initialize(ActivateApp, [](bool /*shown*/) {});
    }
}

int AppEventsInit::AddOnInitialized(LoadedHandler handler) {
    const int token = _nextToken++;
    onInitialized.emplace_back(token, std::move(handler));
    return token;
}

void AppEventsInit::RemoveOnInitialized(int token) {
    std::erase_if(onInitialized, [token](const auto& entry) { return entry.first == token; });
}

void AppEventsInit::RaiseOnInitialized() {
    // A copy, so a handler may add or remove handlers while the event runs.
    const auto handlers = onInitialized;
    for (const auto& [token, handler] : handlers) {
        if (handler) handler();
    }
}

}  // namespace hideout
