#include "services/analytics/AnalyticsInitialize.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/services/Services.h"

namespace hideout {

void AnalyticsInitialize::Awake() {
    KX_PersistentSingleton<AnalyticsInitialize>::Awake();
    // A scene's duplicate is about to go; the first instance already asked.
    if (gameObject().IsDestroyPending()) return;

    Ref<AnalyticsInitialize> self(this);
    Services::Analytics().CheckAndFixDependencies([self](int status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status != 0) {
            // The service hands us only the number, so the line shows the number.
            Debug::LogError("Could not resolve all analytics dependencies: status " +
                            std::to_string(status));
        }
    });
}

}  // namespace hideout
