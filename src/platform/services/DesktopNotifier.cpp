/*
 * Show takes a lock, looks for a session bus, has Load fetch libnotify on first use, then creates,
 * shows and releases one notification. The function pointers live in one process-wide table, while
 * each notifier remembers for itself whether loading was tried and worked. Show calls through the
 * table only after Load has returned true, since until then its slots may be null.
 */
#include "platform/services/DesktopNotifier.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Debug.h"

namespace hideout {

namespace {

// The library's own declarations give the types; nothing is linked.
struct Calls {
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) create = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_close) close = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) freeError = nullptr;
};

Calls& Loaded() {
    static Calls calls;
    return calls;
}

template <typename F>
bool Resolve(void* library, const char* name, F& slot) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    return slot != nullptr;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName) : _appName(std::move(appName)) {}

// Without a successful init the uninit slot may still be null, so the flag guards the call.
DesktopNotifier::~DesktopNotifier() {
    if (_initialized) Loaded().uninit();
    // The library stays loaded: GLib keeps threads and types of its own that do not go.
}

// With no address set, the socket decides: XDG_RUNTIME_DIR=/run/user/1000 means looking for
// /run/user/1000/bus. A path that cannot be checked counts as absent instead of throwing.
bool DesktopNotifier::SessionBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

// One attempt per notifier: a failure is remembered, so later calls return false without logging
// again. Show holds the lock that guards these flags.
bool DesktopNotifier::Load() {
    if (_tried) return _initialized;
    _tried = true;
    _library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!_library) {
        Debug::LogService("notifications: no libnotify here; showing them in the game");
        return false;
    }
    Calls& calls = Loaded();
    // dlsym also searches the library's own dependencies, which is how the two GLib functions are
    // found through this handle.
    const bool complete = Resolve(_library, "notify_init", calls.init) &&
                          Resolve(_library, "notify_uninit", calls.uninit) &&
                          Resolve(_library, "notify_notification_new", calls.create) &&
                          Resolve(_library, "notify_notification_show", calls.show) &&
                          Resolve(_library, "notify_notification_close", calls.close) &&
                          Resolve(_library, "g_object_unref", calls.unref) &&
                          Resolve(_library, "g_error_free", calls.freeError);
    if (!complete || !calls.init(_appName.c_str())) {
        Debug::LogService("notifications: libnotify would not start; showing them in the game");
        return false;
    }
    _initialized = true;
    return true;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& body,
                           const std::function<bool()>& claim) {
    const std::lock_guard<std::mutex> one(_calling);
    // The bus comes first, so a call without one does not use up the single load attempt.
    if (!SessionBusPresent() || !Load()) return false;
    Calls& calls = Loaded();
    NotifyNotification* notification = calls.create(title.c_str(), body.c_str(), nullptr);
    if (!notification) return false;
    // GLib requires the error pointer to start null; once set, it is ours to free.
    GError* error = nullptr;
    const bool shown = calls.show(notification, &error);
    if (error) {
        Debug::LogService(std::string("notifications: the desktop did not take one: ") +
                          error->message);
        calls.freeError(error);
    }
    // Late, and shown in the game meanwhile: taken back, so that it is seen once.
    if (shown && claim && !claim()) calls.close(notification, nullptr);
    calls.unref(notification);
    // Still true after a refused claim, so the caller does not take it for a failure.
    return shown;
}

}  // namespace hideout
