#pragma once

#include <deque>
#include <memory>
#include <string>

namespace hideout {

/// Due notifications shown inside the game when no desktop service takes them: a card at
/// the top of the window, one at a time, each for kSeconds of real time.
class NotificationToasts {
public:
    /// Seconds each toast stays up.
    static constexpr double kSeconds = 6.0;

    struct Toast {
        std::string title;
        std::string body;
    };

    /// Queues a toast behind those already waiting.
    void Show(std::string title, std::string body);
    /// The toast on show at `now` (seconds on a steady clock), dropping those whose time is
    /// up; null when none is.
    const Toast* Current(double now);

    /// Draws `toasts` over the game for as long as they live.
    /// @warning Needs a live engine with a window: the overlay goes to its renderer.
    static void Attach(const std::shared_ptr<NotificationToasts>& toasts);

private:
    std::deque<Toast> _waiting;
    // When the front toast went up; negative while it has not yet been drawn.
    double _since = -1.0;
};

}  // namespace hideout
