#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "round/GameManager.h"
#include "scenes/LevelFile.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {

/// Headless tests that open the game's level scenes as the game does.
class LevelScenes : public HeadlessFixture {
protected:
    /// Opens level `level`'s scene and reads its file into `opened`.
    void OpenLevel(int level) {
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        LoadNow(GameManager::SceneIndexForLevel(level));
        Step();
        ASSERT_TRUE(GameManager::Instance);
        std::string error;
        ASSERT_TRUE(LoadLevelFile(LevelFilePath(level), opened, error)) << error;
    }

    /// The settings of the level opened last.
    LevelData opened;
};

}  // namespace hideout::test
