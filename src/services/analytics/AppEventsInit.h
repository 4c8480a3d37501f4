#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/singleton/KX_PersistentSingleton.h"

namespace hideout {

/// A handler of AppEventsInit's initialized event.
using LoadedHandler = std::function<void()>;

/// Starts the app-event logger and tells it each time the app becomes active: at start and
/// at every resume.
class AppEventsInit : public KX_PersistentSingleton<AppEventsInit> {
public:
    /// Registers the instance and starts the logger, or signals activation if it runs.
    void Awake() override;
    /// On resume, signals activation, starting the logger first if it is not running.
    void OnApplicationPause(bool paused) override;

    /// Adds `handler` to those run once the logger's start completes; returns its token.
    int AddOnInitialized(LoadedHandler handler);
    /// Removes the handler of `token`; an unknown token is ignored.
    void RemoveOnInitialized(int token);

private:
    void RaiseOnInitialized();

    /// The handlers of the initialized event, with their tokens, in the order added.
    std::vector<std::pair<int, LoadedHandler>> onInitialized;
    int _nextToken = 1;
};

}  // namespace hideout
