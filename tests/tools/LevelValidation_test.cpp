/*
 * Runs the level validator on the shipped levels, on a damaged copy and on a map that only the
 * navmesh rejects, and checks its exit code, its report and its error text. Shipped files are
 * found from this source file's own path, while altered levels are written to a temporary folder,
 * so the data itself is never changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenes/LevelFile.h"
#include "support/TempDir.h"
#include "tools/LevelValidation.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

// Climbs from the file to tools, then tests, then the root that holds data. A relative __FILE__
// would resolve against the working directory.
fs::path Shipped(const char* name) {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "levels" / name;
}

struct Outcome {
    int code;
    std::string out, err;
};

Outcome Validate(const std::vector<fs::path>& files) {
    std::ostringstream out, err;
    const int code = ValidateLevels(files, out, err);
    return {code, out.str(), err.str()};
}

TEST(LevelValidation, EveryShippedLevelIsGood) {
    setenv("HIDEOUT_DATA_DIR",
           (fs::path(__FILE__).parent_path().parent_path().parent_path() / "data").c_str(), 1);
    // An empty list stands for every level in the data folder, which is why the variable is set
    // around this call.
    const Outcome run = Validate({});
    unsetenv("HIDEOUT_DATA_DIR");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    EXPECT_NE(run.out.find("level_30.json"), std::string::npos);
    EXPECT_NE(run.out.rfind("30 levels ok\n"), std::string::npos);
}

TEST(LevelValidation, ABrokenCopyIsRefusedWithItsPositionAndTheRestStillChecked) {
    std::ifstream in(Shipped("level_01.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search for '.' starts at the map, since a decimal point in an earlier number would
    // otherwise be hit first.
    const size_t map = text.find("\"map\"");
    text[text.find('.', map)] = 'X';
    const test::TempDir temp("hideout-validation");
    const fs::path broken = temp.Path() / "broken-level.json";
    std::ofstream(broken) << text;

    // The broken file goes first, so the good one appearing in the output proves that checking
    // went on.
    const Outcome run = Validate({broken, Shipped("level_02.json")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(broken.string() + ":"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unknown map character 'X'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 of 2 levels failed"), std::string::npos);
    EXPECT_NE(run.out.find("level_02.json"), std::string::npos);
}

TEST(LevelValidation, APlaceTheNavmeshCannotReachIsAFault) {
    // A room closed off by a corridor too narrow for the walkers' radius: the grid can walk
    // it, the navmesh cannot.
    const test::TempDir temp("hideout-validation");
    const fs::path file = temp.Path() / "narrow-level.json";
    // The passages in the ninth column are one 0.5 cell wide. A radius of 0.24 on both sides
    // leaves 0.5 - 0.48 = 0.02 for a walker's centre, less than one navmesh cell of 0.1.
    std::ofstream(file) << R"({"name": "Narrow", "water": false, "cellSize": 0.5,
      "agentRadius": 0.24, "navCellSize": 0.1,
      "map": ["##########",
              "#P.....#E#",
              "#......#.#",
              "#E.E.E...#",
              "#......#E#",
              "##########"]})";
    const Outcome run = Validate({file});
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.err.find("cannot be reached on the navmesh"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hideout
