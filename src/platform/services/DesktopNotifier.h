#pragma once

#include <string>

namespace hideout {

/// Shows notifications through the desktop's notification service on the session bus
/// (libnotify, loaded when first needed, so a machine without it still runs the game).
/// Without a session bus it never touches the library: asking one to start a bus would
/// spawn a daemon on a headless machine. Main thread only.
class DesktopNotifier {
public:
    /// `appName` is what the desktop shows as the sender.
    explicit DesktopNotifier(std::string appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// Whether a session bus is there to try (the library may still fail to show).
    static bool SessionBusPresent();
    /// Shows one notification; false when no desktop service took it.
    bool Show(const std::string& title, const std::string& body);

private:
    bool Load();

    std::string _appName;
    void* _library = nullptr;
    bool _tried = false;
    bool _initialized = false;
};

}  // namespace hideout
