#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/AnalyticsService.h"

namespace hideout {

class AnalyticsLog;
class PrefsStore;

/// The analytics service of the game's own: each event becomes a line of the data
/// directory's analytics file, and nothing leaves the machine. It is always available; its
/// answers come through the main-thread dispatcher at the next frame, as a remote service's
/// would. Recording can be switched off at any time (`recording` is asked at each event);
/// switched off, events are answered and dropped, so no queue grows in front of it.
class LocalAnalytics final : public AnalyticsService {
public:
    /// Store key of the high and low halves of the instance id.
    static constexpr const char* kInstanceIdHighKey = "Analytics_InstanceIdHigh";
    static constexpr const char* kInstanceIdLowKey = "Analytics_InstanceIdLow";

    /// Writes to `log`; the instance id lives in `store` (made on first request).
    LocalAnalytics(std::shared_ptr<AnalyticsLog> log, PrefsStore& store,
                   std::function<bool()> recording);

    void CheckAndFixDependencies(std::function<void(int status)> done) override;
    void RequestInstanceId(std::function<void(bool ok, const std::string& id)> done) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;

    /// The instance id: 16 hex digits, made from the OS's randomness once and kept.
    std::string InstanceId();

private:
    std::shared_ptr<AnalyticsLog> _log;
    PrefsStore& _store;
    std::function<bool()> _recording;
};

}  // namespace hideout
