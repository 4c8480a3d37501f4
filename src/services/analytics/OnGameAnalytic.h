#pragma once

#include <string_view>

#include "platform/services/AppEventLogger.h"

namespace hideout {

/// The round events of the game's first analytics plan, each with the current level. The
/// round flow sends its own events now; these stay reachable through AnalyticHelper::OnGame.
class OnGameAnalytic {
public:
    /// The parameters of the last event; cleared and refilled by every operation.
    AppEventParams eventParams;

    /// Logs "game_prepare".
    void LogGamePrepare();
    /// Logs "level_start".
    void LogGameStart();
    /// Logs "game_over"; `timer` is not sent.
    void LogGameOver(float timer);
    /// Logs "game_clear"; `timer` is not sent.
    void LogGameClear(float timer);
    /// Logs "game_revival".
    void LogGameRevival();

private:
    void LogWithLevel(std::string_view name);
};

}  // namespace hideout
