#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/services/NotificationService.h"

namespace hideout {

/// Takes one due notification at a time to where it is seen: the desktop first, the game's
/// own toast when the desktop does not take it. The desktop's call may block for as long as
/// its server likes (a hung server holds a D-Bus call 25 s), so it runs on a thread of its own
/// and the frame never waits for it. A desktop that has not answered within kPatience is
/// passed over: the notification goes to the game instead, and the desktop is told to take
/// back its copy should it show one late, so that a notification is seen once. While that
/// call is still out, notifications go straight to the game. Offer and Poll: main thread only.
class NotificationDelivery {
public:
    /// Shows one on the desktop, blocking; true when it was shown. Runs on the delivery's
    /// thread. Once the desktop has shown it, it asks `claim`: false means the game has shown
    /// it in its own place meanwhile, and the desktop's copy is to be closed again.
    using Desktop =
        std::function<bool(const ScheduledNotification&, const std::function<bool()>& claim)>;
    /// Shows one inside the game; false when nobody could see it there. Main thread.
    using InGame = std::function<bool(const ScheduledNotification&)>;
    /// Seconds of real time the desktop has to answer before the game shows it instead.
    static constexpr double kPatience = 3.0;

    /// Where the notification offered last stands.
    enum class Outcome { Waiting, Shown, NotShown };

    /// `desktop` may be empty (no desktop: every notification goes to `inGame`).
    NotificationDelivery(Desktop desktop, InGame inGame, double patience = kPatience);
    /// Leaves a desktop call that is still out to finish on its own.
    ~NotificationDelivery();
    NotificationDelivery(const NotificationDelivery&) = delete;
    NotificationDelivery& operator=(const NotificationDelivery&) = delete;

    /// Whether an offered notification is still waiting for its outcome.
    bool Busy() const { return _offered.has_value(); }
    /// Whether the next offer may go to the desktop: no call of an earlier one is still out
    /// (its thread has finished with it, answered or not).
    bool DesktopFree() const;
    /// Starts showing `entry` at `now` (seconds on a steady clock); refused while Busy.
    void Offer(const ScheduledNotification& entry, double now);
    /// The offered notification's outcome at `now`; once Shown or NotShown, nothing is offered
    /// any more. Never waits.
    Outcome Poll(double now);

private:
    struct Call;

    Outcome ShowInGame();

    Desktop _desktop;
    InGame _inGame;
    double _patience;
    // The desktop call out now, shared with its thread; null when the desktop is free.
    std::shared_ptr<Call> _call;
    std::optional<ScheduledNotification> _offered;
    double _offeredAt = 0.0;
    // Whether the offered one is on the desktop's thread (else it goes to the game).
    bool _onDesktop = false;
};

}  // namespace hideout
