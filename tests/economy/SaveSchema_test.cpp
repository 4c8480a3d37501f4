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

}  // namespace
}  // namespace hideout
