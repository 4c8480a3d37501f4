#include "platform/core/Debug.h"

#include <cstdio>

namespace hideout {

namespace {
// The log is process-wide like stderr itself; it is the one global the engine keeps
// outside the registry, so that code running before or after an Engine can still log.
struct LogState {
    bool enabled = true;
    Debug::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        case LogType::Log:
            break;
    }
    return "";
}
}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::SetLogEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Debug::IsLogEnabled() {
    return State().enabled;
}
void Debug::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

void Debug::Alert(std::string_view message) {
    Emit(LogType::Error, message);
}

void Debug::LogService(std::string_view message, LogType type) {
    Emit(type, message);
}

void Debug::Write(LogType type, std::string_view message) {
    if (!State().enabled) return;
    Emit(type, message);
}

void Debug::Emit(LogType type, std::string_view message) {
    LogState& state = State();
    if (state.sink) {
        state.sink(type, message);
        return;
    }
    std::fprintf(stderr, "hideout: %s%.*s\n", Prefix(type), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace hideout
