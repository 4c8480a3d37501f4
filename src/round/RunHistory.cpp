/*
 * Counts started level scenes so the run's first can be recognised.
 */
#include "round/RunHistory.h"

namespace hideout {

void RunHistory::LevelSceneStarted() {
    ++levelScenesStarted;
}

bool RunHistory::FirstLevelScene() const {
    return levelScenesStarted <= 1;
}

}  // namespace hideout
