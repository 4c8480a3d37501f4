#include "app/RoundReport.h"

#include <cmath>
#include <ostream>

#include "economy/StoredValues.h"
#include "player/PlayerController.h"
#include "rewards/GameWin.h"
#include "round/HiderCounter.h"

namespace hideout {

RoundReport::RoundReport(std::string role, bool json, std::ostream& out, bool waitForBonus)
    : _role(std::move(role)), _json(json), _waitForBonus(waitForBonus), _out(&out) {}

void RoundReport::Observe() {
    GameManager* round = GameManager::Instance.Get();
    if (!round) return;
    if (round != _round.Get()) {
        // Leaving a won level unpaid (by Replay, say) settles its line as it stood.
        if (_pendingWin) Report(_pendingFields);
        // A level scene opened: a fresh round to watch.
        _round = round;
        _chosen = false;
        _decided = false;
        _result = "none";
    }
    if (!_chosen) {
        const bool choosing = round->startPanel && round->startPanel->activeSelf();
        const bool dressing = round->skinsPanel && round->skinsPanel->activeSelf();
        if (!_role.empty() && choosing) {
            // The level's first frame: its start panel waits for a role.
            Choose(_role);
            if (_role == "hide") {
                round->HideButton();
            } else {
                round->SeekButton();
            }
        } else if (_role.empty() && !choosing && !dressing) {
            // The player chose in the window.
            Choose(round->isPlayerHiding ? "hide" : "seek");
        }
    }
    if (!_chosen) return;
    const bool decided = round->cleared || round->gameIsOver;
    if (decided && !_decided) {
        _result = round->cleared ? "won" : "lost";
        _endedAt = Time::time();
        // A won round's coins include the cleared panel's bonus, paid when the player leaves
        // the panel: its line waits for that.
        _pendingWin = _waitForBonus && round->cleared && round->clearedPanel &&
                      round->clearedPanel->GetComponent<GameWin>() != nullptr;
        if (_pendingWin) {
            _pendingFields = Fields();
        } else {
            Report(Fields());
        }
    }
    if (_pendingWin) {
        const GameWin* win =
            round->clearedPanel ? round->clearedPanel->GetComponent<GameWin>() : nullptr;
        if (!win || win->bonusPaid()) Report(Fields());
    }
    // Revived: the round is open again.
    if (!decided && _decided) _result = "none";
    _decided = decided;
}

void RoundReport::Report(const nlohmann::ordered_json& fields) {
    _pendingWin = false;
    ++_decidedRounds;
    if (_json) *_out << fields.dump() << "\n" << std::flush;
}

void RoundReport::Choose(const std::string& role) {
    _chosen = true;
    _chosenRole = role;
    _chosenAt = Time::time();
    _balanceAtChoice = stored::Balance();
}

nlohmann::ordered_json RoundReport::Fields() const {
    const GameManager* round = _round.Get();
    const HiderCounter* tally = HiderCounter::Instance.Get();
    const bool live = round != nullptr && _chosen;
    const float until = _decided ? _endedAt : Time::time();
    return {{"level", stored::CurrentLevel()},
            {"scene", SceneManager::GetActiveScene().name},
            {"role", _chosen ? _chosenRole : "none"},
            {"result", _result},
            {"catches", live && tally ? tally->countDot + 1 : 0},
            {"target", live ? round->targetCatchEnemy : 0},
            {"coins", _chosen ? stored::Balance() - _balanceAtChoice : 0},
            {"balance", stored::Balance()},
            // Milliseconds are plenty for a round that lasts tens of seconds.
            {"seconds", _chosen ? std::round((until - _chosenAt) * 1000.0) / 1000.0 : 0.0},
            {"frames", Time::frameCount()}};
}

}  // namespace hideout
