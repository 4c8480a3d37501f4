#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hideout {

/// A value of an app event's parameter: the game only sends integers and text.
using AppEventValue = std::variant<int, std::string>;
/// An app event's parameters, in the order the caller added them.
using AppEventParams = std::vector<std::pair<std::string, AppEventValue>>;

/// The second analytics sink: an app-event logger.
class AppEventLogger {
public:
    virtual ~AppEventLogger() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts the logger; `initialized` runs once it is ready, `visibility` whenever the
    /// game is hidden or shown (true: shown).
    virtual void Initialize(std::function<void()> initialized,
                            std::function<void(bool shown)> visibility) = 0;
    /// Tells the logger the app has become active.
    virtual void ActivateApp() = 0;
    /// Logs an app event with an optional value to sum.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const AppEventParams& params) = 0;
};

}  // namespace hideout
