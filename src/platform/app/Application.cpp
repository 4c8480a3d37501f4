/*
 * Holds the process-wide app settings in one lazily built state object and opens links through the
 * desktop. OpenURL first checks the scheme, then picks one route: the installed opener, a log line
 * when headless, or an xdg-open child process. Failures on the first and last routes return
 * through MainThreadDispatcher. The headless flag and quit request are only forwarded to
 * ProcessState, so Reset has to restore both places.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

#include "platform/app/AppSettings.h"
#include "platform/app/MainThreadDispatcher.h"
#include "platform/core/DataPath.h"
#include "platform/core/Debug.h"
#include "platform/core/ProcessState.h"

extern char** environ;

namespace hideout {

namespace {
struct AppState {
    std::filesystem::path dataPath;
    int targetFrameRate = AppSettings::kDefaultTargetFrameRate;
    int refreshRate = AppSettings::kDefaultRefreshRate;
    int vSyncCount = 0;
    std::function<bool(const std::string&)> urlOpener;
};

// Built on the first call, so it can be used during static initialisation too. Only that
// construction is guarded against threads; later reads and writes take no lock, and the waiting
// thread in SpawnOpener stays away from it.
AppState& State() {
    static AppState state;
    return state;
}

// The answer comes from the dispatcher whichever way it fails, so the caller sees one order:
// never inside its own call, always at the start of a frame.
void Failed(const std::function<void()>& onFailure) {
    if (onFailure) MainThreadDispatcher::Enqueue(onFailure);
}

void SpawnOpener(const std::string& url, std::function<void()> onFailure) {
    // An argument vector, not a command line: whatever the link holds stays one argument.
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies; they only have to outlive the
    // spawn call, as the child gets its own.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself. On an error there is no child to wait for, so
    // the failure is queued here and no thread starts.
    if (rc != 0) {
        Debug::LogWarning("could not open " + url + ": xdg-open is not available");
        Failed(onFailure);
        return;
    }
    // Reaped off the main thread so no zombie is left behind; its exit status is the only
    // word we get on whether a program took the link (3: none for the scheme, 4: it failed).
    std::thread([pid, url, onFailure = std::move(onFailure)] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first. A
        // child ended by a signal therefore counts as a failure, just like exit status 3.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        Debug::LogWarning("could not open " + url + ": xdg-open found no program for it");
        Failed(onFailure);
    }).detach();
}
}  // namespace

std::string Application::productName() {
    return AppSettings::kProductName;
}
std::string Application::version() {
    return AppSettings::kVersion;
}
std::string Application::identifier() {
    return AppSettings::kIdentifier;
}

std::string Application::deviceModel() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.machine;
}

const std::filesystem::path& Application::persistentDataPath() {
    return State().dataPath;
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    State().dataPath = std::move(path);
}

std::filesystem::path Application::ResolveDataDirectory(
    const std::optional<std::filesystem::path>& override) {
    // An override is taken as it stands, even an empty path.
    if (override) return *override;
    // An unset, empty or relative value falls through to HOME: "/srv/data" gives
    // "/srv/data/hideout", while "data" is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / AppSettings::kDataFolder;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / AppSettings::kDataFolder;
    }
    return {};
}

std::filesystem::path Application::temporaryCachePath() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / AppSettings::kDataFolder;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".cache" / AppSettings::kDataFolder;
    }
    return {};
}

std::filesystem::path Application::dataPath() {
    return ShippedDataPath();
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates all become -1, so readers have one value to test for "no target".
    State().targetFrameRate = fps > 0 ? fps : -1;
}
int Application::refreshRate() {
    return State().refreshRate;
}
void Application::SetRefreshRate(int hz) {
    // A rate of zero or less is dropped and the previous one kept, so refreshRate() stays
    // positive.
    if (hz > 0) State().refreshRate = hz;
}
int Application::vSyncCount() {
    return State().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    State().vSyncCount = count < 0 ? 0 : count;
}

bool Application::isHeadless() {
    return ProcessState::isHeadless();
}
void Application::SetHeadless(bool headless) {
    ProcessState::SetHeadless(headless);
}

void Application::Quit() {
    ProcessState::RequestQuit();
}
bool Application::isQuitRequested() {
    return ProcessState::isQuitRequested();
}
void Application::CancelQuit() {
    ProcessState::CancelQuit();
}

namespace {
// "scheme:" as RFC 3986 spells it: a letter, then letters, digits, "+", "-" or ".".
bool HasScheme(const std::string& url) {
    const size_t colon = url.find(':');
    // With no colon, or with one in front, there is no scheme name to check.
    if (colon == std::string::npos || colon == 0) return false;
    // The cast matters because isalpha is undefined for negative values. Requiring a letter first
    // turns away "-x:y", which xdg-open could read as an option.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}
}  // namespace

void Application::OpenURL(const std::string& url, std::function<void()> onFailure) {
    if (!HasScheme(url)) {
        Debug::LogWarning("not opening '" + url + "': a link starts with its scheme");
        return;
    }
    AppState& state = State();
    // The installed opener comes before the headless test, so a headless run with one still hands
    // it the links.
    if (state.urlOpener) {
        if (!state.urlOpener(url)) Failed(onFailure);
    } else if (ProcessState::isHeadless()) {
        Debug::Log("would open " + url);
    } else {
        SpawnOpener(url, std::move(onFailure));
    }
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

void Application::Reset() {
    // Replacing the whole state also drops the installed opener and empties the data path; a
    // reference obtained from persistentDataPath() stays valid but now sees the empty path.
    State() = AppState{};
    ProcessState::Reset();
}

}  // namespace hideout
