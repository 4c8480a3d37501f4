#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton/KX_PersistentSingleton.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppEventLogger.h"
#include "services/analytics/OnGameAnalytic.h"

namespace hideout {

/// One event waiting for the analytics service, already in the service's form.
struct QueuedAnalyticsEvent {
    /// The event's name.
    std::string name;
    /// Its parameters, values as text, in the caller's order.
    std::vector<AnalyticsParameter> params;
};

/// The one way gameplay reports analytics. Events wait on a queue until the analytics
/// service's dependency check has succeeded, then go out oldest first; the state is
/// class-wide so it survives scene loads and the scene copies of this component.
class AnalyticHelper : public KX_PersistentSingleton<AnalyticHelper> {
public:
    /// The round events of the first analytics plan.
    static inline OnGameAnalytic OnGame;
    /// Events not yet handed to the analytics service, oldest first.
    static inline std::vector<QueuedAnalyticsEvent> queueData;

    /// Queues event `name` with `param` (copied; may be null) and flushes the queue when
    /// the analytics service is ready, telling the app-event logger. Never throws: any
    /// failure goes to the diagnostic log and the unsent events stay queued.
    static void LogEvent(std::string_view name, float valueToSum,
                         const AppEventParams* param = nullptr);

    /// Hands every queued event to the analytics service, oldest first, if it is ready;
    /// for the moment it becomes ready, so that events queued before then do not wait for
    /// the next one. The app-event logger hears nothing of these. Never throws.
    static void FlushQueue();

    /// Asks the analytics service for its instance identifier; a successful answer marks
    /// the service loaded.
    void Init();
    /// Whether the analytics service has reported its instance identifier.
    static bool IsLoaded() { return isLoaded; }

private:
    friend struct AnalyticHelperTestAccess;
    // Sends the queue if the service is ready; false when it is not (yet).
    static bool SendQueued();
    static inline bool isLoaded = false;
};

}  // namespace hideout
