/*
 * Turns app activations and named events into records appended to a shared analytics log. Both ask
 * the recording switch first and append nothing while it is off; with no switch given, recording
 * counts as on. Initialization sets its flag at once but queues the completion for the main
 * thread, and logging does not wait for either.
 */
#include "platform/services/LocalAppEvents.h"

#include <type_traits>
#include <variant>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/services/AnalyticsLog.h"

namespace hideout {

LocalAppEvents::LocalAppEvents(std::shared_ptr<AnalyticsLog> log, std::function<bool()> recording)
    : _log(std::move(log)), _recording(std::move(recording)) {}

void LocalAppEvents::Initialize(std::function<void()> initialized,
                                std::function<void(bool)> /*visibility*/) {
    _initialized = true;
    MainThreadDispatcher::Enqueue([initialized = std::move(initialized)] {
        if (initialized) initialized();
    });
}

void LocalAppEvents::ActivateApp() {
    if (Recording()) _log->Append("app_activated", nlohmann::ordered_json::object());
}

void LocalAppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                 const AppEventParams& params) {
    if (!Recording()) return;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        // Each value keeps the type its variant holds, so a number stays a JSON number.
        std::visit([&values, &field = key](const auto& v) { values[field] = v; }, value);
    }
    nlohmann::ordered_json fields = {{"name", name}};
    if (valueToSum) fields["valueToSum"] = *valueToSum;
    fields["params"] = std::move(values);
    _log->Append("app_event", fields);
}

}  // namespace hideout
