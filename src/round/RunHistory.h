#pragma once

#include "framework/singleton/KX_PersistentSingleton.h"

namespace hideout {

/// What this run of the app has been through so far, kept in memory only: the next run
/// starts from nothing. A persistent singleton; every level carries a copy so that a level
/// started on its own still has one.
class RunHistory : public KX_PersistentSingleton<RunHistory> {
public:
    /// Level scenes whose round controller has started in this run, this one included.
    int levelScenesStarted = 0;

    /// Called by each level's round controller before its first frame.
    void LevelSceneStarted();
    /// The level on show is the first of the run: the player has only just opened the game.
    bool FirstLevelScene() const;
};

}  // namespace hideout
