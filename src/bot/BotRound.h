#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "bot/BotSkill.h"

namespace hideout {

/// How one round of the bot went.
struct BotRoundResult {
    /// "won", "lost", or "none" when the round was not decided within the bot's frame bound.
    std::string result = "none";
    int catches = 0;
    int target = 0;
    /// Game seconds from the role's choice to the end.
    double seconds = 0.0;
};

/// Plays one headless bot round of `level` in `role` ("hide" or "seek") with `seed`, on fresh
/// saved values in memory (the player's save plays no part and is never touched).
/// `everyFrame` runs once a frame after the frame's updates, for tools that watch the round.
BotRoundResult PlayBotRound(int level, const std::string& role, uint32_t seed,
                            const std::function<void()>& everyFrame = {});
/// The same, with the bot playing at `skill`.
BotRoundResult PlayBotRound(int level, const std::string& role, uint32_t seed, BotSkill skill,
                            const std::function<void()>& everyFrame = {});

/// Whether bot rounds of levels `firstLevel`..`lastLevel` would be played as asked: the item
/// catalogue and every one of those level files load. A round on a broken level would quietly
/// play a neighbour instead, and one without the catalogue would not start at all, so the tools
/// check first; each fault is one line on `err`.
bool BotRoundsCanStart(int firstLevel, int lastLevel, std::ostream& err);

}  // namespace hideout
