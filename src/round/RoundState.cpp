/*
 * Reads the controllers' flags afresh on each call and keeps no copy, so an answer can change
 * within a round.
 */
#include "round/RoundState.h"

#include "player/PlayerController.h"
#include "round/GameManager.h"

namespace hideout {

bool IsWaterMap() {
    return GameManager::Instance && GameManager::Instance->isWaterMap;
}

bool PlayerSeeks() {
    return PlayerController::Instance && PlayerController::Instance->_isSeeker;
}

bool RoundLost() {
    return GameManager::Instance && GameManager::Instance->gameIsOver;
}

}  // namespace hideout
