/*
 * Loads the shipped level files through LoadLevelFile, with no scene opened, and checks their
 * contents. ShippedLevel turns a level number into a path. The first test walks levels 1 to
 * kLevelCount, checking each on its own while it gathers names, colour schemes, water and portals
 * for checks over the whole set. The second looks at the two ends of the range, a small opening
 * level and a large last one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "scenes/LevelFile.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

// The shipped levels in the source tree, whatever data dir the environment points at.
std::string ShippedLevel(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    // Dropping the file name, scenes and tests leads to the source root, so level 7 gives
    // data/levels/level_07.json there.
    return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "levels" / name)
        .string();
}

TEST(ShippedLevels, AllThirtyLoadAndHoldTheRulesOfARound) {
    int waterMaps = 0, withPortals = 0;
    std::set<std::string> names;
    std::set<int> schemes;
    for (int i = 1; i <= kLevelCount; ++i) {
        const std::string path = ShippedLevel(i);
        SCOPED_TRACE(path);
        LevelData level;
        std::string error;
        ASSERT_TRUE(LoadLevelFile(path, level, error)) << error;

        const int characters = static_cast<int>(level.characterSpawns.size());
        EXPECT_GE(characters, kMinCharacters);
        EXPECT_LE(characters, 10);
        EXPECT_LE(level.targetCatchEnemy, characters);
        EXPECT_LE(level.grid.width, 40);
        EXPECT_LE(level.grid.height, 40);
        // Well inside what a phone can build as the level opens.
        const Vector2 nav = NavGridSize(level.grid, level.cellSize, level.navCellSize);
        EXPECT_LE(nav.x * nav.y, kMaxNavGridCells / 4);
        EXPECT_TRUE(names.insert(level.name).second) << "two levels named " << level.name;

        std::map<int, int> ends;
        // A new key starts at 0, so each portal adds one to its pair: a count of 1 is an end with
        // no partner.
        for (const LevelPortal& p : level.portals) ++ends[p.pair];
        for (const auto& [pair, count] : ends) EXPECT_EQ(count, 2) << "portal " << pair;
        withPortals += ends.empty() ? 0 : 1;
        waterMaps += level.water ? 1 : 0;
        schemes.insert(level.colorScheme);

        // Nobody starts the round within arm's reach of the player.
        const LevelGrid& g = level.grid;
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width; ++col) {
                if (g.At(col, row) != 'P') continue;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        // With dr and dc both 0 this is the 'P' cell itself, which passes; the
                        // other eight are its neighbours, diagonals included.
                        EXPECT_NE(g.At(col + dc, row + dr), 'E') << "next to the player start";
                    }
                }
            }
        }
    }
    EXPECT_EQ(waterMaps, kLevelCount / 5);
    EXPECT_GE(withPortals, kLevelCount / 2);
    EXPECT_EQ(schemes.size(), 8u);
}

TEST(ShippedLevels, TheFirstIsOneSmallRoomAndTheLastAreLargeArenas) {
    LevelData first, last;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(ShippedLevel(1), first, error)) << error;
    ASSERT_TRUE(LoadLevelFile(ShippedLevel(kLevelCount), last, error)) << error;
    // One room with blocks to run round, no doors, small enough to learn at a glance.
    EXPECT_LE(first.grid.width * first.grid.height, 16 * 18);
    EXPECT_TRUE(first.doors.empty());
    EXPECT_TRUE(first.portals.empty());
    // Areas are compared, not sides: 36 by 36 is 1296 cells, so a 40 by 33 arena with 1320 passes
    // too.
    EXPECT_GE(last.grid.width * last.grid.height, 36 * 36);
    EXPECT_GE(last.doors.size(), 4u);
}

}  // namespace
}  // namespace hideout::test
