#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/SaveSchema.h"

namespace hideout {
namespace {

TEST(SaveSchema, KnowsTheGamesKeysAndTheValuesItWrites) {
    const SaveSchema schema(SaveSchema::ItemCounts{12, 8, 6, 8});
    struct Case {
        std::string key;
        std::optional<SaveSchema::Range> range;
    };
    const std::vector<Case> cases = {
        {"User_Data_CurrentLevel", SaveSchema::Range{1, 9999}},
        {"Tuto1", SaveSchema::Range{0, 1}},
        {"SkinItem11", SaveSchema::Range{0, 2}},
        {"SkinItem12", std::nullopt},  // past the catalogue
        {"SkinItem03", std::nullopt},  // the game never writes a leading zero
        {"SkinItem-1", std::nullopt},
        {"EmojiItem0", SaveSchema::Range{0, 2}},
        {"NumberVideoADSPetItem5", SaveSchema::Range{0, 999999999}},
        {"Token", SaveSchema::Range{-2147483647 - 1, 999999999}},
        {"NumberVideoADSPetItem6", std::nullopt},
        {"NumberVideoADS", std::nullopt},
        {"User_Data_UsedSkin", SaveSchema::Range{0, 11}},
        {"User_Data_UsedHat", SaveSchema::Range{-1, 7}},
        {"Skin16Unlocked", SaveSchema::Range{0, 1}},
        {"Skin17Unlocked", std::nullopt},
        {"Skin", SaveSchema::Range{0, 16}},
        {"User_Data_Currency", std::nullopt},  // a key constant nothing is stored under
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto range = schema.RangeOf(c.key);
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_EQ(range->min, c.range->min);
            EXPECT_EQ(range->max, c.range->max);
        }
    }
}

// Regression: the settings' keys took every value between their least and their most, so a
// save file could bring in a multisampling level or a text size no screen of the game offers.
TEST(SaveSchema, HoldsOnlyTheSettingsTheGameOffers) {
    const SaveSchema schema(SaveSchema::ItemCounts{12, 8, 6, 8});
    struct Case {
        const char* key;
        int32_t value;
        bool held;
    };
    const Case cases[] = {
        {"Settings_Msaa", 0, true},       {"Settings_Msaa", 2, true},
        {"Settings_Msaa", 3, false},      {"Settings_Msaa", 8, true},
        {"Settings_Msaa", 9, false},      {"Settings_TextSize", 100, true},
        {"Settings_TextSize", 125, true}, {"Settings_TextSize", 137, false},
        {"Settings_TextSize", 150, true}, {"Settings_RenderScale", 37, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        const auto range = schema.RangeOf(c.key);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->Holds(c.value), c.held);
        // What the import refuses the export leaves out, so every export imports again.
        EXPECT_EQ(schema.Carried(c.key, c.value).kind,
                  c.held ? SaveSchema::Carry::Kind::Value : SaveSchema::Carry::Kind::Outside);
    }
}

}  // namespace
}  // namespace hideout
