#include "services/analytics/OnGameAnalytic.h"

#include "economy/DataManager.h"
#include "services/analytics/AnalyticHelper.h"
#include "services/analytics/LogNames.h"

namespace hideout {

void OnGameAnalytic::LogGamePrepare() {
    LogWithLevel(LOG_ONGAME::game_prepare);
}
void OnGameAnalytic::LogGameStart() {
    LogWithLevel(LOG_ONGAME::level_start);
}
void OnGameAnalytic::LogGameOver(float /*timer*/) {
    LogWithLevel(LOG_ONGAME::game_over);
}
void OnGameAnalytic::LogGameClear(float /*timer*/) {
    LogWithLevel(LOG_ONGAME::game_clear);
}
void OnGameAnalytic::LogGameRevival() {
    LogWithLevel(LOG_ONGAME::game_revival);
}

void OnGameAnalytic::LogWithLevel(std::string_view name) {
    // Without the saved data there is no level to report; an event with a made-up level
    // would be worse than none.
    DataManager* data = DataManager::Instance();
    if (!data || !data->userData) return;
    const int level = data->userData->CurrentLevel();
    eventParams.clear();
    eventParams.emplace_back(std::string(LOG_ONGAME::level), level);
    AnalyticHelper::LogEvent(name, static_cast<float>(level), &eventParams);
}

}  // namespace hideout
