/*
 * Plays a round by running the whole game headless with the bot in control, then reads the outcome
 * from the first line of its JSON output. A separate check loads the catalogue and the levels
 * without playing a round.
 */
#include "bot/BotRound.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Game.h"
#include "scenes/CatalogFile.h"
#include "scenes/LevelFile.h"

namespace hideout {

BotRoundResult PlayBotRound(int level, const std::string& role, uint32_t seed,
                            const std::function<void()>& everyFrame) {
    return PlayBotRound(level, role, seed, BotSkill::Skilled, everyFrame);
}

BotRoundResult PlayBotRound(int level, const std::string& role, uint32_t seed, BotSkill skill,
                            const std::function<void()>& everyFrame) {
    Options options;
    options.skill = skill;
    options.headless = true;
    options.autoplay = true;
    options.json = true;
    options.level = level;
    options.role = role;
    options.seed = seed;
    RunHooks hooks;
    hooks.fresh = true;
    hooks.everyFrame = everyFrame;
    // Both streams are local, so the round's output is captured here and the error text is dropped
    // on return.
    std::ostringstream out;
    std::ostringstream err;
    RunGame(options, out, err, hooks);
    // The first line is the round's when it was decided, else the exit line, still "none".
    std::istringstream lines(out.str());
    std::string first;
    std::getline(lines, first);
    BotRoundResult round;
    // With exceptions off, empty or malformed text gives a discarded value, which is no object, so
    // the caller gets the defaults: "none" and zeros.
    const nlohmann::json fields = nlohmann::json::parse(first, nullptr, false);
    if (!fields.is_object()) return round;
    round.result = fields.value("result", "none");
    round.catches = fields.value("catches", 0);
    round.target = fields.value("target", 0);
    round.seconds = fields.value("seconds", 0.0);
    return round;
}

bool BotRoundsCanStart(int firstLevel, int lastLevel, std::ostream& err) {
    bool ok = true;
    std::string error;
    ShippedCatalog(&error);
    if (!error.empty()) {
        err << "hideout: " << error << "\n";
        ok = false;
    }
    // Both ends are included, and a failure does not stop the loop, so one call reports every
    // level that fails to load.
    for (int level = firstLevel; level <= lastLevel; ++level) {
        LevelData data;
        error.clear();
        if (!LoadLevelFile(LevelFilePath(level), data, error)) {
            err << "hideout: " << error << "\n";
            ok = false;
        }
    }
    return ok;
}

}  // namespace hideout
