#pragma once

#include <functional>
#include <memory>

#include "platform/services/AppEventLogger.h"

namespace hideout {

class AnalyticsLog;

/// The app-event logger of the game's own: its events and activations go to the same
/// analytics file as the analytics service's, told apart by their kind ("app_event",
/// "app_activated"). It starts at once; the completion still comes through the main-thread
/// dispatcher. `recording` is asked at each line, as LocalAnalytics does.
class LocalAppEvents final : public AppEventLogger {
public:
    LocalAppEvents(std::shared_ptr<AnalyticsLog> log, std::function<bool()> recording);

    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> initialized,
                    std::function<void(bool shown)> visibility) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const AppEventParams& params) override;

private:
    bool Recording() const { return !_recording || _recording(); }

    std::shared_ptr<AnalyticsLog> _log;
    std::function<bool()> _recording;
    bool _initialized = false;
};

}  // namespace hideout
