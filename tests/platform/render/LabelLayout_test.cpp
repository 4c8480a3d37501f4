#include "platform/render/LabelLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace hideout::test {
namespace {

const Vector2 kScreen(540.0f, 960.0f);
// The HUD of a round: the level label at the top, the tally under it, a bottom banner.
const std::vector<ScreenBox> kHud = {
    {{150, 60}, {390, 120}}, {{140, 200}, {400, 250}}, {{0, 920}, {540, 960}}};

bool OnScreen(const LabelLayout::Placed& p, const Vector2& size) {
    const ScreenBox box = ScreenBox::Around(p.center, size);
    return box.min.x >= 0 && box.min.y >= 0 && box.max.x <= kScreen.x && box.max.y <= kScreen.y;
}

// Names over heads never sit on the HUD, run off the screen or pile on one another.
TEST(LabelLayout, LabelsStayOnScreenClearOfTheHudAndOfEachOther) {
    struct Case {
        const char* what;
        std::vector<LabelLayout::Wanted> labels;
        bool allShown;
    };
    const Case cases[] = {
        {"in the open", {{{270, 500}, {90, 30}}}, true},
        {"over the level label", {{{270, 90}, {90, 30}}}, true},
        {"over the tally", {{{200, 225}, {120, 30}}}, true},
        {"cut at the left edge", {{{10, 600}, {110, 30}}}, true},
        {"cut at the right edge and the bottom", {{{535, 955}, {110, 30}}}, true},
        {"a crowd on one spot",
         {{{300, 600}, {90, 30}}, {{305, 602}, {90, 30}}, {{300, 598}, {70, 30}}},
         true},
        {"the countdown digit and a name on one head",
         {{{270, 420}, {40, 48}}, {{270, 440}, {100, 28}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = LabelLayout::Place(c.labels, kScreen, kHud);
        ASSERT_EQ(placed.size(), c.labels.size());
        std::vector<ScreenBox> boxes;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].shown, c.allShown) << i;
            if (!placed[i].shown) continue;
            EXPECT_TRUE(OnScreen(placed[i], c.labels[i].size)) << i;
            const ScreenBox box = ScreenBox::Around(placed[i].center, c.labels[i].size);
            for (const ScreenBox& hud : kHud) EXPECT_FALSE(box.Overlaps(hud)) << i;
            for (const ScreenBox& other : boxes) EXPECT_FALSE(box.Overlaps(other)) << i;
            boxes.push_back(box);
        }
    }
    // In the open a label keeps its own place.
    const auto open = LabelLayout::Place({{{270, 500}, {90, 30}}}, kScreen, kHud);
    EXPECT_EQ(open[0].center, Vector2(270, 500));
}

// The name or HELP! of someone out of sight is left out, kept or not, instead of lining the
// screen's edge; one cut by the edge is still pulled in.
TEST(LabelLayout, ALabelWhoseOwnPlaceIsOffTheScreenIsLeftOut) {
    const struct {
        const char* what;
        LabelLayout::Wanted label;
        bool shown;
    } cases[] = {
        {"left of the screen", {{-80, 600}, {110, 30}}, false},
        {"right of the screen", {{640, 400}, {110, 30}}, false},
        {"below the screen, kept", {{270, 1000}, {90, 40}, true}, false},
        {"above the screen", {{270, -30}, {90, 30}}, false},
        {"cut by the left edge", {{-40, 600}, {110, 30}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = LabelLayout::Place({c.label}, kScreen, {});
        EXPECT_EQ(placed[0].shown, c.shown);
    }
}

TEST(LabelLayout, UnderAFullScreenPanelNoLabelIsShown) {
    const std::vector<ScreenBox> panel = {{{0, 0}, {540, 960}}};
    const auto placed =
        LabelLayout::Place({{{270, 300}, {120, 40}}, {{100, 700}, {80, 30}}}, kScreen, panel);
    EXPECT_FALSE(placed[0].shown);
    EXPECT_FALSE(placed[1].shown);
}

// A label to keep is shown whatever the room: first its own place, taken before the names
// around it, then further or smaller, clear of the HUD and of the others where that can be,
// and over the HUD only when nothing is clear. Each case's last label is the kept one.
TEST(LabelLayout, AKeptLabelIsAlwaysShownMovedOrShrunkToFit) {
    struct Case {
        const char* what;
        std::vector<ScreenBox> covered;
        std::vector<LabelLayout::Wanted> labels;
        // Where the kept one must end: clear of the HUD and the others, or just shown.
        bool clear;
        // The largest its size may be multiplied by.
        float scaleAtMost;
    };
    // A band of HUD, deeper than two lines of the word, and the tallest it may be.
    const std::vector<ScreenBox> band = {{{0, 100}, {540, 300}}};
    const Case cases[] = {
        {"on its own spot, over a name as large",
         kHud,
         {{{300, 600}, {120, 40}}, {{300, 600}, {120, 40}, true}},
         true,
         1.0f},
        {"deep in a HUD band", band, {{{270, 200}, {120, 40}, true}}, true, 1.0f},
        {"in a gap too small for it, between HUD above and below",
         {{{0, 0}, {540, 470}}, {{0, 500}, {540, 960}}},
         {{{270, 485}, {120, 40}, true}},
         true,
         0.75f},
        {"wider than the screen", kHud, {{{270, 600}, {700, 40}, true}}, true, 0.77f},
        {"under a full-screen panel",
         {{{0, 0}, {540, 960}}},
         {{{270, 300}, {120, 40}, true}},
         false,
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = LabelLayout::Place(c.labels, kScreen, c.covered);
        const LabelLayout::Placed& kept = placed.back();
        const LabelLayout::Wanted& wanted = c.labels.back();
        ASSERT_TRUE(kept.shown);
        EXPECT_GT(kept.scale, 0.0f);
        EXPECT_LE(kept.scale, c.scaleAtMost + 1e-4f);
        const Vector2 size = wanted.size * kept.scale;
        EXPECT_TRUE(OnScreen(kept, size));
        if (!c.clear) continue;
        const ScreenBox box = ScreenBox::Around(kept.center, size);
        for (const ScreenBox& hud : c.covered) EXPECT_FALSE(box.Overlaps(hud));
        for (size_t i = 0; i + 1 < placed.size(); ++i) {
            if (placed[i].shown) {
                EXPECT_FALSE(box.Overlaps(ScreenBox::Around(placed[i].center, c.labels[i].size)));
            }
        }
    }
    // Its own place, at its size, when that is free: the name beside it moves instead.
    const auto crowd =
        LabelLayout::Place({{{300, 600}, {120, 40}}, {{300, 600}, {120, 40}, true}}, kScreen, kHud);
    EXPECT_EQ(crowd[1].center, Vector2(300, 600));
    EXPECT_EQ(crowd[1].scale, 1.0f);
    EXPECT_TRUE(crowd[0].shown);
    EXPECT_NE(crowd[0].center, Vector2(300, 600));
}

}  // namespace
}  // namespace hideout::test
