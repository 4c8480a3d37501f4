/*
 * Checks that a level's character map becomes the right world positions, wall boxes, doors and
 * portals, and that a bad level is refused in one line giving path, line, column and reason. Valid
 * levels are written inline and parsed through ParseOk; single faults are mostly files in the
 * corpus folder, which two tests tie to the table kBrokenFiles in both directions. The last tests
 * fix how the environment variable HIDEOUT_DATA_DIR chooses the folder for levels and catalogue,
 * with ScopedEnv restoring it afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/app/Application.h"
#include "scenes/CatalogFile.h"
#include "scenes/LevelFile.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(__FILE__).parent_path() / "corpus";

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a failed
// parse the caller still gets a level, which is why the tests assert a list's size before indexing
// it.
LevelData ParseOk(std::string_view text) {
    LevelData level;
    std::string error;
    EXPECT_TRUE(ParseLevel(text, "inline.json", level, error)) << error;
    return level;
}

// The messages returned begin with the name given here, inline.json.
std::string ParseError(std::string_view text) {
    LevelData level;
    std::string error;
    EXPECT_FALSE(ParseLevel(text, "inline.json", level, error));
    return error;
}

// EXPECT_FLOAT_EQ allows 4 units in the last place, not a fixed distance, so expected values have
// to be exact to float precision.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Small enough to place every thing by hand: cellSize 2 on a 9 x 6 map gives an 18 x 12
// ground, so cell (col, row) sits at x = 2 col - 8, z = 5 - 2 row.
constexpr std::string_view kSmallLevel = R"({
  "name": "Coordinates",
  "water": true,
  "cellSize": 2,
  "targetCatchEnemy": 5,
  "map": [
    "#########",
    "#P.c#..E#",
    "#.S.D.W.#",
    "#E.~#1.E#",
    "#1E.#C.E#",
    "#########"
  ]
})";

TEST(LevelWorld, EveryThingLandsOnItsCellCentre) {
    const LevelData level = ParseOk(kSmallLevel);
    EXPECT_EQ(level.name, "Coordinates");
    EXPECT_TRUE(level.water);
    EXPECT_EQ(level.targetCatchEnemy, 5);
    // kSmallLevel does not set these two or agentRadius, so the values here are the defaults.
    EXPECT_EQ(level.timeToHide, 5);
    EXPECT_EQ(level.endAfterSeconds, 20);
    EXPECT_FLOAT_EQ(level.agentRadius, 0.4f);
    // 9 columns x 2 = 18 along x and 6 rows x 2 = 12 along z; the y of groundSize is the depth on
    // the ground, not a height.
    EXPECT_FLOAT_EQ(level.groundSize.x, 18.0f);
    EXPECT_FLOAT_EQ(level.groundSize.y, 12.0f);
    ASSERT_EQ(level.grid.width, 9);
    ASSERT_EQ(level.grid.height, 6);
    EXPECT_EQ(level.grid.At(3, 1), 'c');
    // A cell off the map reads as void, the same as a space in a row.
    EXPECT_EQ(level.grid.At(-1, 0), ' ');

    const struct {
        int col, row;
        Vector3 world;
    } corners[] = {{0, 0, {-8, 0, 5}}, {8, 0, {8, 0, 5}}, {0, 5, {-8, 0, -5}}, {4, 2, {0, 0, 1}}};
    // Row 0 has the largest z. Cell (4, 2) gives x = 2 x 4 - 8 = 0 and z = 5 - 2 x 2 = 1.
    for (const auto& c : corners) ExpectNear(level.CellCenter(c.col, c.row), c.world);

    ExpectNear(level.playerStart, {-6, 0, 3});
    ASSERT_EQ(level.characterSpawns.size(), 5u);
    // The order is that of reading the map, row by row from the top and left to right: the E of
    // row 1 comes first, then two from row 3 and two from row 4.
    const Vector3 spawns[] = {{6, 0, 3}, {-6, 0, -1}, {6, 0, -1}, {-4, 0, -3}, {6, 0, -3}};
    for (int i = 0; i < 5; ++i) ExpectNear(level.characterSpawns[i], spawns[i]);

    ASSERT_EQ(level.portals.size(), 2u);
    ExpectNear(level.portals[0].position, {2, 0, -1});
    ExpectNear(level.portals[1].position, {-6, 0, -3});
    // The digit in the map is the pair's number, and both ends carry it.
    EXPECT_EQ(level.portals[0].pair, 1);
    EXPECT_EQ(level.portals[1].pair, 1);

    // Case matters in the map: c is a coin, C a chest.
    ASSERT_EQ(level.coins.size(), 1u);
    ExpectNear(level.coins[0], {-2, 0, 3});
    ASSERT_EQ(level.chests.size(), 1u);
    ExpectNear(level.chests[0], {2, 0, -3});
    ASSERT_EQ(level.paints.size(), 1u);
    ExpectNear(level.paints[0], {-2, 0, -1});
    ASSERT_EQ(level.pickUps.size(), 2u);
    ExpectNear(level.pickUps[0].position, {-4, 0, 1});
    EXPECT_EQ(level.pickUps[0].kind, PickUpKind::Speed);
    ExpectNear(level.pickUps[1].position, {4, 0, 1});
    EXPECT_EQ(level.pickUps[1].kind, PickUpKind::IgnoredWall);

    // Walls above and below it in the map: the leaves span z, one walks through along x.
    ASSERT_EQ(level.doors.size(), 1u);
    ExpectNear(level.doors[0].position, {0, 0, 1});
    EXPECT_EQ(level.doors[0].wallAxis, DoorAxis::Z);
    EXPECT_FLOAT_EQ(level.doors[0].width, 2.0f);
}

TEST(LevelWorld, WallBoxesCoverExactlyTheWallCellsWithFewColliders) {
    const LevelData level = ParseOk(kSmallLevel);
    // The border and the split wall: seven rectangles, not the 31 cells one by one.
    EXPECT_LE(level.walls.size(), 7u);
    for (int row = 0; row < level.grid.height; ++row) {
        for (int col = 0; col < level.grid.width; ++col) {
            const Vector3 c = level.CellCenter(col, row);
            // Counts the boxes over this cell's centre. Exactly one over a wall cell rules out
            // gaps and doubled colliders; none elsewhere keeps walls out of floor cells and out of
            // the doorway, which is not a wall cell.
            int covering = 0;
            for (const LevelBox& box : level.walls) {
                // A centre at half the height puts the foot of the wall at y = 0.
                EXPECT_FLOAT_EQ(box.center.y, kWallHeight / 2);
                EXPECT_FLOAT_EQ(box.size.y, kWallHeight);
                if (std::abs(c.x - box.center.x) < box.size.x / 2 &&
                    std::abs(c.z - box.center.z) < box.size.z / 2) {
                    ++covering;
                }
            }
            EXPECT_EQ(covering, level.grid.At(col, row) == '#' ? 1 : 0)
                << "cell " << col << "," << row;
        }
    }
}

TEST(LevelWorld, AWideDoorwayIsOneDoorAcrossItsCells) {
    const LevelData level = ParseOk(R"({"name": "Wide", "water": false, "map": [
        "#######",
        "#P..E.#",
        "##DD###",
        "#E.E.E#",
        "#..E..#",
        "#######"]})");
    ASSERT_EQ(level.doors.size(), 1u);
    // Without a cellSize the cells are 1 wide, so columns 2 and 3 of 7 have centres at x = -1 and
    // 0, and the door sits between them at -0.5. Its walls are to the left and right, so the axis
    // is X, and two cells make a width of 2.
    ExpectNear(level.doors[0].position, {-0.5f, 0, 0.5f});
    EXPECT_EQ(level.doors[0].wallAxis, DoorAxis::X);
    EXPECT_EQ(level.doors[0].cells, 2);
    EXPECT_FLOAT_EQ(level.doors[0].width, 2.0f);
}

TEST(LevelChecks, APortalCountsAsAWayIntoAClosedPocket) {
    // The cell at column 5 of row 1 has walls on all four sides. It passes the check that floor
    // can be reached from the player because its portal is paired with the one in column 3.
    const LevelData level = ParseOk(R"({"name": "Pocket", "water": false, "map": [
        "#######",
        "#P.1#1#",
        "#...###",
        "#.E.E.#",
        "#E.E.E#",
        "#######"]})");
    EXPECT_EQ(level.portals.size(), 2u);
}

TEST(LevelChecks, AHoleInAnySideOfTheWallOpensTheArena) {
    // The same room with its wall broken on one side at a time, to the void or off the map.
    const struct {
        // The fault is placed on the floor cell beside the hole, or on the edge cell itself in the
        // last case. The text before the rows ends at column 41, so row r, column c of the map is
        // at 43 + 11 r + c: the floor under the first gap is row 1, column 3, at 43 + 11 + 3 = 57.
        const char* rows;
        const char* where;
    } holes[] = {
        {R"("### ###", "#P....#", "#E.E.E#", "#.E.E.#", "#######")", "1:57"},
        {R"("#######", "#P....#", "#E.E.E#", "#.E.E.#", "### ###")", "1:79"},
        {R"("#######", " P....#", "#E.E.E#", "#.E.E.#", "#######")", "1:55"},
        {R"("#######", "#P.... ", "#E.E.E#", "#.E.E.#", "#######")", "1:59"},
        {R"("#######", "#P.....", "#E.E.E#", "#.E.E.#", "#######")", "1:60"},
    };
    for (const auto& hole : holes) {
        SCOPED_TRACE(hole.rows);
        const std::string error = ParseError(
            std::string(R"({"name": "Hole", "water": false, "map": [)") + hole.rows + "]}");
        EXPECT_EQ(error.rfind(std::string("inline.json:") + hole.where + ": the arena is open", 0),
                  0u)
            << error;
    }
}

TEST(LevelChecks, VoidOutsideWallsShapesTheArena) {
    // The spaces at the top left are void, which is allowed because they touch nothing but walls.
    const LevelData level = ParseOk(R"({"name": "Notch", "water": false, "map": [
        "   #####",
        "####P..#",
        "#......#",
        "#.E.E..#",
        "#E.E.E.#",
        "########"]})");
    EXPECT_EQ(level.grid.At(0, 0), ' ');
}

// Each file holds one fault; the table says where it must be reported and why.
struct BrokenFile {
    const char* file;
    // Line:column, which has to follow the path exactly.
    const char* where;
    // Looked for anywhere in the message, so a telling part of it is enough.
    const char* reason;
};

// The voxel counts follow from the settings: 8000 voxels of 0.02 are 160 units, or 80 cells of
// size 2, and 8000 x 8000 is 64 million against a limit of one million.
constexpr BrokenFile kBrokenFiles[] = {
    {"syntax_missing_comma.json", "3:3", "expected ',' or '}'"},
    {"raw_newline_in_string.json", "2:15", "control character U+000A"},
    {"nul_byte.json", "4:1", "U+0000"},
    {"invalid_utf8.json", "2:15", "invalid UTF-8 (byte 0xE9)"},
    {"deep_nesting.json", "1:38", "nested deeper than 32"},
    {"huge_number.json", "4:17", "out of range"},
    {"duplicate_key.json", "4:3", "duplicate key \"water\""},
    {"not_an_object.json", "1:1", "a level is a JSON object"},
    {"missing_map.json", "1:1", "missing key \"map\""},
    {"wrong_type.json", "3:12", "\"water\" must be true or false, got a string"},
    {"out_of_range.json", "4:17", "\"timeToHide\" must be a whole number from 0 to 60, got 75"},
    {"not_whole_number.json", "4:18", "whole number from 0 to 7, got 2.5"},
    // As many digits as show why: "got 0.5" against a minimum of 0.5 said nothing.
    {"cell_size_just_below.json", "4:15",
     "\"cellSize\" must be a number from 0.5 to 4, got 0.49999999999"},
    {"time_to_hide_not_quite_whole.json", "4:17",
     "\"timeToHide\" must be a whole number from 0 to 60, got 59.99999999999"},
    {"agent_radius_too_big.json", "4:18", "\"agentRadius\" 0.6 must be below half of"},
    {"unknown_key.json", "4:3", "unknown key \"timeToHid\""},
    {"empty_map.json", "4:10", "\"map\" has no rows"},
    {"map_too_tall.json", "85:5", "more than 80 rows"},
    {"ragged_row.json", "7:12", "this map row has 6 cells, the first has 7"},
    {"unknown_char.json", "7:9", "unknown map character 'x'"},
    {"unknown_char_after_escape.json", "7:14", "unknown map character 'x'"},
    {"no_player.json", "4:10", "no player start"},
    {"two_players.json", "7:10", "a second player start"},
    {"few_characters.json", "4:10", "4 characters 'E', a level needs at least 5"},
    {"too_many_characters.json", "10:10", "more than 16 characters"},
    {"target_above_characters.json", "4:23", "is 6 but the map has only 5 characters"},
    {"unpaired_portal.json", "7:9", "portal '1' has no partner"},
    {"portal_three_times.json", "7:10", "portal '1' appears a third time"},
    {"open_border.json", "7:6", "on the edge of the map"},
    {"void_next_to_floor.json", "6:9", "next to the void"},
    {"door_not_between_walls.json", "7:9", "a door must sit between two walls"},
    {"door_onto_wall.json", "7:9", "open onto floor on both sides"},
    {"door_open_end.json", "7:8", "a door must sit between two walls"},
    {"door_too_wide.json", "7:11", "at most 3 cells wide"},
    {"door_corner.json", "7:9", "straight line"},
    {"unreachable.json", "6:11", "'.' cannot be reached from the player start"},
    // Refused before seconds and gigabytes of navmesh build, at the setting to change.
    {"navmesh_voxels_too_fine.json", "5:18",
     "the navmesh grid would be 8000 x 8000 voxels, more than the 1000000 a phone can build: "
     "raise \"navCellSize\" (0.02), lower \"cellSize\" (2) or make the map smaller"},
    {"navmesh_ground_too_large.json", "4:15", "would be 3200 x 3200 voxels"},
};

TEST(LevelFileErrors, EachBrokenFileIsRefusedInOneLineAtItsFault) {
    for (const BrokenFile& broken : kBrokenFiles) {
        const std::string path = (kCorpus / broken.file).string();
        SCOPED_TRACE(broken.file);
        LevelData level;
        // Filled in beforehand, so the check at the end of the loop shows that a failed load
        // clears what the caller's level held.
        level.name = "left over";
        std::string error;
        EXPECT_FALSE(LoadLevelFile(path, level, error));
        EXPECT_EQ(error.rfind(path + ":" + broken.where + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(broken.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(level.name.empty() && level.grid.cells.empty());
    }
}

TEST(LevelFileErrors, EveryCorpusFileHasAnExpectation) {
    std::set<std::string> listed;
    for (const BrokenFile& broken : kBrokenFiles) listed.insert(broken.file);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        ++files;
        EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << entry.path();
    }
    // With every file found in the table, equal counts mean that every listed name has its file
    // too. A stray file in the folder fails the test as well, and a name listed twice counts once
    // because the names are in a set.
    EXPECT_EQ(files, static_cast<int>(listed.size()));
}

TEST(LevelFileErrors, QuotedValuesAndEscapedMapCellsStayOnOneLineAtTheirPlace) {
    // A key smuggling a newline is quoted back escaped.
    EXPECT_EQ(ParseError("{\"na\\nme\": 1}"), "inline.json:1:2: unknown key \"na\\u000Ame\"");
    // An escaped NUL in a row is an unknown cell, reported where its escape starts.
    EXPECT_EQ(ParseError(R"({"name": "N", "water": false, "map": ["#\u0000#"]})"),
              "inline.json:1:41: unknown map character U+0000");
    // The bracket is column 38, the quote 39 and the first # 40, so the bad cell starts at 41. In
    // UTF-8 é takes two bytes, yet it is reported as one cell by its code point.
    EXPECT_EQ(ParseError(R"({"name": "N", "water": false, "map": ["#é#"]})"),
              "inline.json:1:41: unknown map character U+00E9");
}

TEST(LevelFileErrors, UnreadableAndOversizedFilesAreRefused) {
    // Shared by the calls below. Since the whole message is compared, a load that added to the old
    // error instead of replacing it would fail.
    LevelData level;
    std::string error;
    const std::string missing = (kCorpus / "no_such_level.json").string();
    EXPECT_FALSE(LoadLevelFile(missing, level, error));
    EXPECT_EQ(error, missing + ": cannot read: No such file or directory");

    EXPECT_FALSE(LoadLevelFile(kCorpus.string(), level, error));
    EXPECT_EQ(error, kCorpus.string() + ": cannot read: not a regular file (a directory)");

    // A FIFO nobody writes to would block the reader for ever.
    const TempDir temp("hideout-level-file");
    const std::string fifo = (temp.Path() / "fifo_level.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    EXPECT_FALSE(LoadLevelFile(fifo, level, error));
    EXPECT_EQ(error, fifo + ": cannot read: not a regular file (a FIFO)");
    // This device delivers bytes without end, so it has to be refused by its type, as the FIFO is.
    EXPECT_FALSE(LoadLevelFile("/dev/zero", level, error));
    EXPECT_EQ(error, "/dev/zero: cannot read: not a regular file (a character device)");

    const std::string big = (temp.Path() / "big_level.json").string();
    // One byte over the limit is the smallest size refused. The stream is a temporary, so it is
    // flushed and closed at the end of this statement, before the file is loaded.
    std::ofstream(big) << std::string(kMaxLevelFileBytes + 1, ' ');
    EXPECT_FALSE(LoadLevelFile(big, level, error));
    EXPECT_EQ(error, big + ":1:1: too large: more than 1048576 bytes");

    // ParseLevel has the whole text in hand and can name its size, 1048576 + 1; the loader's
    // message for a file says just that the limit is passed.
    EXPECT_FALSE(ParseLevel(std::string(kMaxLevelFileBytes + 1, ' '), "t.json", level, error));
    EXPECT_EQ(error, "t.json:1:1: too large: 1048577 bytes, the limit is 1048576");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable and "" sets it to an empty string, two states the tests
    // tell apart. The old value is copied first, because setenv may invalidate the pointer getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, not left behind empty.
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Not copied, so the name has to outlive the object; the tests pass string literals.
    const char* _name;
    // No value means the variable was unset, which differs from set but empty.
    std::optional<std::string> _old;
};

TEST(LevelFilePath, TheEnvironmentOverridesTheBuiltInDataDir) {
    {
        // The quoted name is the environment variable; the bare HIDEOUT_DATA_DIR in the
        // expectations is a macro with the built-in folder. The braces end each setting before the
        // next begins.
        ScopedEnv env("HIDEOUT_DATA_DIR", nullptr);
        // The level number is padded to two digits, so 7 becomes level_07.
        EXPECT_EQ(LevelFilePath(7), std::string(HIDEOUT_DATA_DIR) + "/levels/level_07.json");
    }
    {
        ScopedEnv env("HIDEOUT_DATA_DIR", "");
        // An empty variable counts as unset; taken literally it would give a path starting at
        // /levels.
        EXPECT_EQ(LevelFilePath(30), std::string(HIDEOUT_DATA_DIR) + "/levels/level_30.json");
    }
    ScopedEnv env("HIDEOUT_DATA_DIR", "/opt/hideout");
    EXPECT_EQ(LevelFilePath(1), "/opt/hideout/levels/level_01.json");
}

// The game, the level loader and the catalogue once looked for the shipped files in folders of
// their own (the working directory's data/ for one, the build's for the others).
TEST(ShippedData, TheLevelsTheCatalogueAndTheDataPathAreOneFolder) {
    struct Case {
        const char* env;
        fs::path folder;
    };
    // Unset and empty both fall back to the built-in folder, an absolute path is used as it is,
    // and a relative one is resolved against the working directory.
    const Case cases[] = {
        {nullptr, HIDEOUT_DATA_DIR},
        {"", HIDEOUT_DATA_DIR},
        {"/opt/hideout", "/opt/hideout"},
        {"shipped", fs::absolute("shipped")},
    };
    for (const Case& c : cases) {
        // The null case needs its own text, since adding a null pointer to a std::string is
        // undefined.
        SCOPED_TRACE(c.env ? std::string("HIDEOUT_DATA_DIR=") + c.env : "no HIDEOUT_DATA_DIR");
        ScopedEnv env("HIDEOUT_DATA_DIR", c.env);
        EXPECT_EQ(Application::dataPath(), c.folder);
        EXPECT_EQ(LevelFilePath(12), (c.folder / "levels" / "level_12.json").string());
        EXPECT_EQ(CatalogFilePath(), (c.folder / "catalog.json").string());
    }
}

}  // namespace
}  // namespace hideout::test
