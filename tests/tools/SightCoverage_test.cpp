/*
 * Checks how long each level cell is seen, first on a hand-built scene and then through the
 * heatmap tool. The fixture parses a small map and sets up a wall and an eye, so that the expected
 * cells follow from plain geometry. The second test runs the tool on the same map in a temporary
 * data dir and reads the colours of the PNG it writes.
 */
#include "tools/SightCoverage.h"

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "tools/HeatmapReport.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "player/Sight.h"
#include "support/HeadlessFixture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

// Seven by nine cells of floor; the test stands a wall across columns 2-4 of row 4.
constexpr const char* kTinyLevel = R"({"name": "Tiny", "water": false, "map": [
  "#######",
  "#.....#",
  "#.....#",
  "#.....#",
  "#.....#",
  "#E.E.E#",
  "#..P..#",
  "#E...E#",
  "#######"]})";

// The level, the wall and the eye share one grid, and cells are named as column, then row, both
// from 0. The constructor finishes with a step, so a test can sample straight away.
class SightCoverageTest : public HeadlessFixture {
protected:
    SightCoverageTest() {
        std::string error;
        EXPECT_TRUE(ParseLevel(kTinyLevel, "tiny.json", level, error)) << error;
        GameObject& wall = GameObject::Create("Wall");
        wall.SetStatic(true);
        wall.transform().SetPosition(level.CellCenter(3, 4));
        wall.AddComponent<BoxCollider>().SetSize(Vector3(3.0f, 2.0f, 1.0f));
        // A seeker's eye on cell (3, 6), looking along +z (towards row 0), 4 cells of reach
        // and a fan 120 degrees wide.
        eye = &GameObject::Create("Sight");
        eye->transform().SetPosition(level.CellCenter(3, 6) + Vector3(0.0f, 1.0f, 0.0f));
        Light& fan = eye->AddComponent<Light>(LightType::Spot);
        fan.range = 4.0f;
        // This is the full width, so the fan reaches 60 degrees to either side of straight ahead.
        fan.spotAngle = 120.0f;
        eye->AddComponent<Sight>().light = &fan;
        Step();
    }

    LevelData level;
    // Kept so that a test can switch the sight off after its first sample.
    GameObject* eye = nullptr;
};

TEST_F(SightCoverageTest, MarksCellsInTheFanAndNotThoseBehindAWallOrOutsideIt) {
    SightCoverage coverage(level);
    coverage.SampleSights(0.5);
    struct Case {
        int col, row;
        bool seen;
        const char* why;
    };
    // Offsets are counted from the eye on (3, 6). Cell (1, 5) is 2 across and 1 ahead, about 63
    // degrees, past the limit of 60. Cell (5, 3) is 2 across and 3 ahead, about 3.6 cells away at
    // 34 degrees, but the line to it is 1 across at the wall's near face, inside its half width of
    // 1.5.
    const Case cases[] = {{3, 5, true, "straight ahead"},
                          {2, 5, true, "45 degrees off, inside the fan"},
                          {4, 5, true, "45 degrees off the other way"},
                          {3, 4, false, "inside the wall"},
                          {3, 3, false, "behind the wall"},
                          {5, 3, false, "behind the wall's end, within reach and angle"},
                          {1, 5, false, "63 degrees off: outside the fan"},
                          {3, 7, false, "behind the eye"},
                          {3, 1, false, "beyond the reach"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_DOUBLE_EQ(coverage.Seconds(c.col, c.row), c.seen ? 0.5 : 0.0);
    }

    // A sight switched off, as before the countdown ends, sees nothing.
    eye->SetActive(false);
    // The total must stay at the 0.5 from the first sample, where a sight still counted would make
    // it 1.0.
    coverage.SampleSights(0.5);
    EXPECT_DOUBLE_EQ(coverage.Seconds(3, 5), 0.5);

    // What a worker hands back reads as the same counts.
    SightCoverage copy(level);
    // The copy takes over 0.5 for cell (3, 5), and adding the original brings it to 1.0.
    ASSERT_TRUE(copy.Read(coverage.Write()));
    copy.Add(coverage);
    EXPECT_DOUBLE_EQ(copy.Seconds(3, 5), 1.0);
    EXPECT_FALSE(copy.Read("1 2 3"));
}

// The whole tool on the tiny level, played for real in its worker processes.
TEST(Heatmap, DrawsTheTinyLevelWithItsWallsAndTheCellsTheSeekersSaw) {
    const TempDir temp("hideout-heatmap");
    const std::filesystem::path& dir = temp.Path();
    // The shipped path is looked up before HIDEOUT_DATA_DIR is pointed at the temporary dir.
    const std::filesystem::path shipped = std::filesystem::path(LevelFilePath(1)).parent_path();
    std::filesystem::create_directories(dir / "levels");
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        std::filesystem::copy(entry.path(), dir / "levels" / entry.path().filename());
    }
    // The game starts only with its item catalogue beside the levels.
    std::filesystem::copy(shipped.parent_path() / "catalog.json", dir / "catalog.json");
    std::string quick = kTinyLevel;
    // Position 1 is just after the opening brace, so the new keys come first and need their
    // trailing comma before "name".
    quick.insert(1, R"("timeToHide": 1, "endAfterSeconds": 5, )");
    // The unnamed stream closes at the end of this statement, so the level is fully on disk before
    // the tool runs.
    std::ofstream(dir / "levels" / "level_01.json") << quick;
    ::setenv("HIDEOUT_DATA_DIR", dir.c_str(), 1);
    Options options;
    options.heatmap = 1;
    options.seeds = 1;
    options.out = dir / "heat.png";
    std::ostringstream out, err;
    // The result is kept so that the environment variable is cleared before any check can end the
    // test.
    const int code = RunHeatmap(options, out, err);
    ::unsetenv("HIDEOUT_DATA_DIR");
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(out.str().rfind("level 1: 2 rounds, ", 0), 0u) << out.str();

    int w = 0, h = 0, channels = 0;
    // The last argument forces three bytes a pixel whatever the file holds, which the stride of 3
    // below relies on.
    unsigned char* pixels = stbi_load(options.out->c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "a PNG that reads back";
    auto at = [&](int col, int row) {
        int x = 0, y = 0;
        HeatmapCellPixel(col, row, x, y);
        const unsigned char* p = pixels + (y * w + x) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_GE(w, 7 * kHeatmapCellPixels);
    EXPECT_EQ(at(0, 0), at(6, 8)) << "walls alike";
    const std::vector<int> floor = {232, 228, 220};
    int heated = 0;
    for (int row = 1; row < 8; ++row) {
        for (int col = 1; col < 6; ++col) {
            // The player's start at (3, 6) is left out, so a colour other than the floor's there
            // cannot count as heat.
            if (col != 3 || row != 6) heated += at(col, row) != floor ? 1 : 0;
        }
    }
    EXPECT_GT(heated, 0) << "some floor cells were seen, and coloured so";
    stbi_image_free(pixels);
    Application::Reset();
}

}  // namespace
}  // namespace hideout::test
