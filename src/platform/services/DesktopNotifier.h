#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace hideout {

/// Shows notifications through the desktop's notification service on the session bus
/// (libnotify, loaded when first needed, so a machine without it still runs the game).
/// Without a session bus it never touches the library: asking one to start a bus would
/// spawn a daemon on a headless machine. Its calls block while the server takes its time (a
/// hung one holds each for 25 s), so the game makes them off the main thread; they may come
/// from any thread, one at a time.
class DesktopNotifier {
public:
    /// `appName` is what the desktop shows as the sender.
    explicit DesktopNotifier(std::string appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// Whether a session bus is there to try (the library may still fail to show).
    static bool SessionBusPresent();
    /// Shows one notification; false when no desktop service took it. Once it is shown,
    /// `claim` (when given) is asked whether it is still wanted, and on false it is closed
    /// again: the game showed it elsewhere while the server kept us waiting.
    bool Show(const std::string& title, const std::string& body,
              const std::function<bool()>& claim = {});

private:
    bool Load();

    std::mutex _calling;
    std::string _appName;
    void* _library = nullptr;
    bool _tried = false;
    bool _initialized = false;
};

}  // namespace hideout
