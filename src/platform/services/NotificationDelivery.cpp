#include "platform/services/NotificationDelivery.h"

#include <thread>

namespace hideout {

// What the desktop's thread and the main thread share about one call. The thread keeps its
// own reference, so a game that quits while a call hangs leaves nothing dangling. Who decides
// where a notification was seen is settled by one exchange on `state`, so a desktop answering
// just as its time runs out cannot have it shown in both places.
struct NotificationDelivery::Call {
    enum State : int { Out, Shown, Refused, PassedOver };
    std::atomic<int> state{Out};
    std::atomic<bool> finished{false};

    bool Settle(State outcome) {
        int expected = Out;
        return state.compare_exchange_strong(expected, outcome);
    }
};

NotificationDelivery::NotificationDelivery(Desktop desktop, InGame inGame, double patience)
    : _desktop(std::move(desktop)), _inGame(std::move(inGame)), _patience(patience) {}

NotificationDelivery::~NotificationDelivery() {
    // A call still out comes too late, should its server wake after the game is gone: the
    // notification is still due and is shown at the next start.
    if (_call) _call->Settle(Call::PassedOver);
}

bool NotificationDelivery::DesktopFree() const {
    return !_call || _call->finished;
}

void NotificationDelivery::Offer(const ScheduledNotification& entry, double now) {
    if (Busy()) return;
    _offered = entry;
    _offeredAt = now;
    // A desktop still busy with a call we passed over is not asked again until it answers:
    // calls to a hung server would only pile up behind it.
    if (DesktopFree()) _call.reset();
    _onDesktop = _desktop && !_call;
    if (!_onDesktop) return;
    _call = std::make_shared<Call>();
    // Detached: the thread owns everything it touches, and a hung server must not hold up
    // the game's exit either.
    std::thread([call = _call, desktop = _desktop, entry] {
        const auto claim = [&call] { return call->Settle(Call::Shown); };
        if (desktop(entry, claim)) {
            claim();  // a desktop that did not ask is taken at its word
        } else {
            call->Settle(Call::Refused);
        }
        call->finished = true;
    }).detach();
}

NotificationDelivery::Outcome NotificationDelivery::Poll(double now) {
    if (!_offered) return Outcome::NotShown;
    if (!_onDesktop) return ShowInGame();
    // Passed over once its time is up: the game shows it now, and should the desktop show it
    // later, its claim fails and it closes its copy. The call stays out, and the desktop
    // unused, until it ends.
    if (now - _offeredAt >= _patience) _call->Settle(Call::PassedOver);
    switch (_call->state.load()) {
        case Call::Out:
            return Outcome::Waiting;
        case Call::Shown:
            _call.reset();
            _offered.reset();
            _onDesktop = false;
            return Outcome::Shown;
        case Call::Refused:
            _call.reset();
            return ShowInGame();
        default:
            return ShowInGame();
    }
}

NotificationDelivery::Outcome NotificationDelivery::ShowInGame() {
    const bool shown = _inGame && _inGame(*_offered);
    _offered.reset();
    _onDesktop = false;
    return shown ? Outcome::Shown : Outcome::NotShown;
}

}  // namespace hideout
