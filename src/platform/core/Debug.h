#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hideout {

/// Severity of a diagnostic line.
enum class LogType { Log, Warning, Error };

/// The diagnostic log: one line per message on stderr, switchable off as a whole.
/// Level scenes switch it off while a round is played; tests capture it through a sink.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    /// An error the player must hear of (a level that would not load): written as an error
    /// even while the log is switched off, which only silences diagnostics.
    static void Alert(std::string_view message);
    /// A line from one of the game's own services (the store, notifications, analytics)
    /// about a failure or its end: written even while the log is switched off, since the
    /// switch quiets a round's diagnostics and a save or a reminder going wrong is no
    /// diagnostic.
    static void LogService(std::string_view message, LogType type = LogType::Warning);

    /// Global switch; while off, messages are dropped before they reach the sink.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    /// Receives every message that passes the switch. An empty sink restores stderr.
    using Sink = std::function<void(LogType, std::string_view)>;
    static void SetSink(Sink sink);

private:
    static void Write(LogType type, std::string_view message);
    static void Emit(LogType type, std::string_view message);
};

}  // namespace hideout
