#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Core.h"
#include "round/GameManager.h"

namespace hideout {

/// Watches the rounds of a run from the outside: presses the role asked for on the command
/// line as a level opens, and tells when a round ends and how, for scripts and tests.
class RoundReport {
public:
    /// `role` is "hide", "seek" or empty (the player chooses); with `json`, one line goes to
    /// `out` each time a round is decided.
    RoundReport(std::string role, bool json, std::ostream& out);

    /// Once a frame, after the frame's updates.
    void Observe();
    /// The round's fields as they stand; "result" is "none" while undecided.
    nlohmann::ordered_json Fields() const;
    /// Rounds decided so far in the run.
    int decidedRounds() const { return _decidedRounds; }

private:
    void Choose(const std::string& role);

    std::string _role;
    bool _json = false;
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
};

}  // namespace hideout
