#include "services/analytics/AnalyticHelper.h"

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "platform/core/Debug.h"
#include "platform/services/Services.h"
#include "services/analytics/AnalyticsInitialize.h"

namespace hideout {

namespace {

std::string TextOf(const AppEventValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
                return std::to_string(v);
            } else {
                return v;
            }
        },
        value);
}

}  // namespace

void AnalyticHelper::LogEvent(std::string_view name, float valueToSum,
                              const AppEventParams* param) {
    // Analytics must never break a round: whatever goes wrong in here ends in the log.
    try {
        QueuedAnalyticsEvent event{std::string(name), {}};
        if (param) {
            event.params.reserve(param->size());
            for (const auto& [key, value] : *param) event.params.push_back({key, TextOf(value)});
        }
        queueData.push_back(std::move(event));

        if (!SendQueued()) return;
        // The queue keeps only the analytics service's form, so the app-event logger hears
        // the event of this call, once; queued earlier events never reach it.
        Services::AppEvents().LogAppEvent(std::string(name), valueToSum,
                                          param ? *param : AppEventParams{});
    } catch (const std::exception& failure) {
        Debug::LogService(failure.what(), LogType::Error);
    } catch (...) {
        Debug::LogService("AnalyticHelper.LogEvent: unknown failure", LogType::Error);
    }
}

bool AnalyticHelper::SendQueued() {
    AnalyticsInitialize* starter = AnalyticsInitialize::Instance();
    if (!starter) throw std::runtime_error("AnalyticsInitialize has no instance");
    if (starter->dependencyStatus != 0) return false;

    // Each entry leaves the queue as soon as the service has it, so a failure part-way
    // through keeps only the unsent ones and a later flush sends nothing twice.
    AnalyticsService& analytics = Services::Analytics();
    while (!queueData.empty()) {
        const QueuedAnalyticsEvent& next = queueData.front();
        analytics.LogEvent(next.name, next.params);
        queueData.erase(queueData.begin());
    }
    return true;
}

void AnalyticHelper::FlushQueue() {
    try {
        SendQueued();
    } catch (const std::exception& failure) {
        Debug::LogService(failure.what(), LogType::Error);
    } catch (...) {
        Debug::LogService("AnalyticHelper.FlushQueue: unknown failure", LogType::Error);
    }
}

void AnalyticHelper::Init() {
    Services::Analytics().RequestInstanceId([](bool ok, const std::string& /*id*/) {
        if (ok) isLoaded = true;
    });
}

}  // namespace hideout
