#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Core.h"
#include "round/GameManager.h"

namespace hideout {

/// Watches the rounds of a run from the outside: presses the role asked for on the command
/// line as a level opens, and tells when a round ends and how, for scripts and tests. A won
/// round the bot plays is told once its bonus is paid (or its level left), so its coins
/// include the bonus.
class RoundReport {
public:
    /// `role` is "hide", "seek" or empty (the player chooses); with `json`, one line goes to
    /// `out` each time a round is decided. With `waitForBonus` (the bot plays, and takes the
    /// bonus) a won round's line waits for the cleared panel's bonus.
    RoundReport(std::string role, bool json, std::ostream& out, bool waitForBonus = false);

    /// Once a frame, after the frame's updates.
    void Observe();
    /// The round's fields as they stand; "result" is "none" while undecided.
    nlohmann::ordered_json Fields() const;
    /// Rounds decided so far in the run.
    int decidedRounds() const { return _decidedRounds; }

private:
    void Choose(const std::string& role);
    /// Counts the round decided and prints `fields` as its line.
    void Report(const nlohmann::ordered_json& fields);

    std::string _role;
    bool _json = false;
    bool _waitForBonus = false;
    std::ostream* _out = nullptr;
    /// The controller of the level the role was chosen in.
    Ref<GameManager> _round;
    /// A role was chosen in the watched level: by this report or by the player.
    bool _chosen = false;
    std::string _chosenRole;
    bool _decided = false;
    std::string _result = "none";
    float _chosenAt = 0.0f;
    int _balanceAtChoice = 0;
    float _endedAt = 0.0f;
    int _decidedRounds = 0;
    /// A won round whose bonus is not paid yet.
    bool _pendingWin = false;
    /// Its fields when it was won, for a level left without the bonus.
    nlohmann::ordered_json _pendingFields;
};

}  // namespace hideout
