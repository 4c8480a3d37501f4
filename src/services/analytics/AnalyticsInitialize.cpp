#include "services/analytics/AnalyticsInitialize.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/services/Services.h"
#include "services/analytics/AnalyticHelper.h"

namespace hideout {

void AnalyticsInitialize::Awake() {
    KX_PersistentSingleton<AnalyticsInitialize>::Awake();
    // A scene's duplicate is about to go; the first instance already asked.
    if (gameObject().IsDestroyPending()) return;

    Ref<AnalyticsInitialize> self(this);
    Services::Analytics().CheckAndFixDependencies([self](int status) {
        if (!self) return;
        self->dependencyStatus = status;
        if (status == 0) {
            // Whatever the round logged while the check ran goes out now, not with the next
            // event, which may never come before the app closes.
            AnalyticHelper::FlushQueue();
            // A real service can give its instance id only once its dependencies are in place.
            if (AnalyticHelper* helper = AnalyticHelper::Instance()) helper->Init();
            return;
        }
        // The service hands us only the number, so the line shows the number.
        Debug::LogService(
            "Could not resolve all analytics dependencies: status " + std::to_string(status),
            LogType::Error);
    });
}

}  // namespace hideout
