#include "platform/services/LocalAnalytics.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AnalyticsLog.h"

namespace hideout {

LocalAnalytics::LocalAnalytics(std::shared_ptr<AnalyticsLog> log, PrefsStore& store,
                               std::function<bool()> recording)
    : _log(std::move(log)), _store(store), _recording(std::move(recording)) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(int)> done) {
    // Nothing to fix locally; the answer still comes later, so callers meet the same order
    // of events as with any service.
    MainThreadDispatcher::Enqueue([done = std::move(done)] {
        if (done) done(0);
    });
}

void LocalAnalytics::RequestInstanceId(std::function<void(bool, const std::string&)> done) {
    // Switched off, no id is made either: it would outlive the switch in the store.
    const bool recording = !_recording || _recording();
    // Read now, answered later: the answer must not outlive the service it came from.
    MainThreadDispatcher::Enqueue(
        [recording, id = recording ? InstanceId() : std::string(), done = std::move(done)] {
            if (done) done(recording, id);
        });
}

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& params) {
    if (_recording && !_recording()) return;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& param : params) values[param.name] = param.value;
    _log->Append("event", {{"name", name}, {"params", std::move(values)}});
}

std::string LocalAnalytics::InstanceId() {
    if (!_store.HasKey(kInstanceIdHighKey) || !_store.HasKey(kInstanceIdLowKey)) {
        // The OS's randomness, never the game's shared generator: asking for an id must not
        // change the game a seed replays.
        std::random_device device;
        const auto draw = [&device] { return static_cast<int32_t>(device()); };
        _store.SetInt(kInstanceIdHighKey, draw());
        _store.SetInt(kInstanceIdLowKey, draw());
    }
    const auto high = static_cast<uint32_t>(_store.GetInt(kInstanceIdHighKey));
    const auto low = static_cast<uint32_t>(_store.GetInt(kInstanceIdLowKey));
    char text[17];
    std::snprintf(text, sizeof text, "%08" PRIx32 "%08" PRIx32, high, low);
    return text;
}

}  // namespace hideout
