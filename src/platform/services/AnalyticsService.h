#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hideout {

/// One parameter of an event in the analytics service's own form.
struct AnalyticsParameter {
    std::string name;
    std::string value;
};

/// The analytics service the game reports to. Answers to the asynchronous calls arrive on
/// the main thread (through the main-thread dispatcher), never inside the call.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Checks (and fixes what it can of) the service's dependencies; `done` receives the
    /// status, 0 meaning available.
    virtual void CheckAndFixDependencies(std::function<void(int status)> done) = 0;
    /// Asks for the app instance's identifier; `done` says whether it succeeded (neither
    /// cancelled nor faulted) and gives the identifier.
    virtual void RequestInstanceId(std::function<void(bool ok, const std::string& id)> done) = 0;
    /// Logs one event.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& params) = 0;
};

}  // namespace hideout
