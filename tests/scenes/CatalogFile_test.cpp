/*
 * Runs the catalogue reader on good and broken input: the shipped file has to load with enough in
 * it to buy, and broken texts and files have to be refused with the place and reason of their
 * faults. Most inline cases are edits of one valid text, kSmallest, so the edit is what the
 * refusal is about. Other faults are files in a corpus folder, matched by name against a table.
 * Expected places are literal line:column pairs, so reflowing kSmallest or a corpus file moves
 * them.
 */
#include "scenes/CatalogFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

// The shipped catalogue in the source tree, whatever data dir the environment points at.
std::string ShippedPath() {
    // From tests/scenes/CatalogFile_test.cpp the three parent_path() steps lead to tests/scenes,
    // tests and the root of the tree, so moving this file to another depth breaks the path.
    return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "catalog.json")
        .string();
}

// Small catalogues each breaking one rule of data/README.md, kept as files like the levels'.
const fs::path kCatalogCorpus = fs::path(__FILE__).parent_path() / "catalog_corpus";

// The test joins path, place and reason into one prefix, so the reason has to start right after
// the place; words from the middle of the message would not match.
struct BrokenCatalog {
    const char* file;
    const char* where;   // line:column
    const char* reason;  // a fragment of the fault
};
const BrokenCatalog kBrokenCatalogs[] = {
    {"skin_reads_as_seeker.json", "6:23",
     "skins[1] \"look\" \"body\" \"#e02020\" is red, which reads as the seeker"},
    // Each coordinate within 3, yet the shape stands 3.54 units from the origin.
    {"hat_part_too_far.json", "10:56",
     "hats[0] \"look\" \"shapes\"[0] \"position\" lies 3.53553 units from the item's origin"},
    {"pet_part_too_far.json", "14:58",
     "pets[0] \"look\" \"shapes\"[0] \"position\" lies 3.20156 units from the item's origin"},
};

// One item per list, each line a fault can be placed on.
constexpr const char* kSmallest = R"({
"skins": [
{"id": 0, "price": 0, "type": "CURRENCY", "category": "SKIN", "look": {"body": "#ffffff", "limbs": "#cccccc"}}
],
"hats": [
{"id": 0, "price": 5, "type": "CURRENCY", "category": "HAT", "look": {"shapes": [{"shape": "cone", "position": [0, 0.4, 0], "scale": [0.4, 0.5, 0.4], "color": "#ff00ff"}]}}
],
"pets": [
{"id": 0, "price": 9, "type": "VIDEO", "category": "PET", "numberAds": 3, "look": {"shapes": [{"shape": "sphere", "position": [0, 0.2, 0], "scale": [0.4, 0.4, 0.4], "color": "#00ff00"}]}}
],
"emojis": [
{"id": 0, "price": 0, "type": "CURRENCY", "category": "EMOJI", "look": {"face": "#ffd000", "eyes": "dots", "mouth": "smile"}}
]
})";

// Changes the first match only, so an edit has to quote enough to be unique: "id": 0 stands in
// four items, while "id": 0, "price": 5 picks the hat. A pattern that is not found fails the test
// here, since the unchanged text would still be a valid catalogue.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CatalogFile, TheShippedCatalogueHoldsAShopWorthOpening) {
    CatalogData data;
    std::vector<std::string> faults;
    ASSERT_TRUE(LoadCatalogFile(ShippedPath(), data, faults)) << faults.front();
    EXPECT_GE(data.skins.size(), 12u);
    EXPECT_GE(data.hats.size(), 8u);
    EXPECT_GE(data.pets.size(), 6u);
    EXPECT_GE(data.emojis.size(), 8u);
    EXPECT_EQ(data.percentBonusRewardPerGame, 35);
    // Checks one list and returns how many of its items have a requirement. The video and currency
    // minimums apply within each list; the returned counts are summed over the four lists, where
    // three in total are enough.
    auto kinds = [](const auto& list) {
        int video = 0, required = 0, currency = 0;
        for (const IItem& item : list) {
            video += item.type == E_ITEM_BUY::VIDEO;
            currency += item.type == E_ITEM_BUY::CURRENCY;
            required += item.require > 0;
            // A cleared level pays 10 to 30 coins: every price is a few rounds away at most.
            EXPECT_LE(item.price, 150) << item.kindName() << item.id;
        }
        EXPECT_GE(video, 1);
        EXPECT_GE(currency, 2);
        return required;
    };
    EXPECT_GE(kinds(data.skins) + kinds(data.hats) + kinds(data.pets) + kinds(data.emojis), 3);
    // The default skin is the free plain one.
    EXPECT_EQ(data.skins[0].price, 0);
    EXPECT_EQ(data.skins[0].type, E_ITEM_BUY::CURRENCY);
    EXPECT_EQ(data.skins[3].preview.icon, "Item/SkinItem3");
    EXPECT_EQ(data.hats[0].category, E_ITEM_CATEGORY::HAT);
    EXPECT_FALSE(data.hats[0].look.shapes.empty());
}

TEST(CatalogFile, EachBrokenCatalogueIsRefusedAtEveryFault) {
    struct Broken {
        const char* what;
        std::string text;
        std::vector<std::string> faults;  // "line:column: fragment"
    };
    const std::string ok = kSmallest;
    const Broken cases[] = {
        {"not JSON", "{\"skins\": [}", {"1:12: "}},
        {"not an object", "[]", {"1:1: a catalogue is a JSON object"}},
        {"id off its position",
         Replaced(ok, R"("id": 0, "price": 5)", R"("id": 1, "price": 5)"),
         {"6:8: hats[0] has id 1: an item's id must be its position in the list, 0"}},
        {"category of another list",
         Replaced(ok, R"("category": "PET")", R"("category": "HAT")"),
         {"9:52: pets[0] \"category\" must be \"PET\""}},
        {"empty list",
         Replaced(ok, R"("emojis": [
{"id": 0, "price": 0, "type": "CURRENCY", "category": "EMOJI", "look": {"face": "#ffd000", "eyes": "dots", "mouth": "smile"}}
])",
                  R"("emojis": [])"),
         {"11:11: \"emojis\" must hold at least one item"}},
        {"missing list",
         Replaced(ok, "\"hats\"", "\"caps\""),
         {"5:1: unknown key \"caps\"", "1:1: the catalogue has no \"hats\" list"}},
        {"two faults in one item",
         Replaced(ok, R"("price": 9, "type": "VIDEO")", R"("price": -9, "type": "FREE")"),
         {"9:20: pets[0] \"price\" must be from 0 to 1000000, got -9",
          "9:32: pets[0] \"type\" must be \"CURRENCY\" or \"VIDEO\", got \"FREE\""}},
        {"bad colour",
         Replaced(ok, "#cccccc", "grey"),
         {"3:100: skins[0] \"look\" \"limbs\" must be a colour written \"#rrggbb\""}},
        {"unknown shape",
         Replaced(ok, "\"cone\"", "\"torus\""),
         {"6:92: hats[0] \"look\" \"shapes\"[0] \"shape\" must be"}},
        {"no ads for a video",
         Replaced(ok, R"("numberAds": 3)", R"("numberAds": 0)"),
         {"9:72: pets[0] \"numberAds\" must be from 1 to 100, got 0"}},
        {"missing look",
         Replaced(ok, R"(, "look": {"face": "#ffd000", "eyes": "dots", "mouth": "smile"})", ""),
         {"12:1: emojis[0] has no \"look\""}},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.what);
        CatalogData data;
        std::vector<std::string> faults;
        EXPECT_FALSE(ParseCatalog(b.text, "cat.json", data, faults));
        // When the fault is in the pets or emojis, the skins and hats were well formed, and they
        // still must not reach the caller.
        EXPECT_TRUE(data.skins.empty() && data.hats.empty()) << "nothing half-read is kept";
        ASSERT_EQ(faults.size(), b.faults.size());
        for (size_t i = 0; i < faults.size(); ++i) {
            // rfind from position 0 matches at the very start or not at all, so this is a
            // starts-with check that leaves the rest of the message free.
            EXPECT_EQ(faults[i].rfind("cat.json:" + b.faults[i], 0), 0u) << faults[i];
            EXPECT_EQ(faults[i].find('\n'), std::string::npos);
        }
    }
    CatalogData data;
    std::vector<std::string> faults;
    // The unedited text has to pass, or the refusals above could come from a fault they all share.
    EXPECT_TRUE(ParseCatalog(ok, "cat.json", data, faults)) << faults.front();
}

// Every file of the corpus has its expectation, and every expectation its file.
TEST(CatalogFile, EachCorpusCatalogueIsRefusedForTheRuleItBreaks) {
    // Counts the files that have a row. The lookup catches a file without a row; comparing this
    // count with the table's size at the end catches a row without a file.
    size_t checked = 0;
    for (const auto& entry : fs::directory_iterator(kCatalogCorpus)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        const auto* broken =
            std::find_if(std::begin(kBrokenCatalogs), std::end(kBrokenCatalogs),
                         [&](const BrokenCatalog& b) { return entry.path().filename() == b.file; });
        EXPECT_NE(broken, std::end(kBrokenCatalogs)) << "a corpus file with no expectation";
        if (broken == std::end(kBrokenCatalogs)) continue;
        ++checked;
        CatalogData data;
        std::vector<std::string> faults;
        EXPECT_FALSE(LoadCatalogFile(path, data, faults));
        EXPECT_EQ(faults.size(), 1u);
        // Moves on instead of ending the test, so one run covers the whole corpus and faults[0] is
        // not read from an empty list.
        if (faults.size() != 1) continue;
        EXPECT_EQ(faults[0].rfind(path + ":" + broken->where + ": " + broken->reason, 0), 0u)
            << faults[0];
    }
    EXPECT_EQ(checked, std::size(kBrokenCatalogs));
}

// The rule in data/README.md: a body is refused when its hue is within 20 degrees of red and
// it is neither pale nor dark. The edges of each, as the file's 8-bit channels put them.
TEST(CatalogFile, ASkinBodyReadsAsTheSeekerOnlyWhenItIsRed) {
    struct Case {
        const char* body;
        bool refused;
    };
    // Worked from the channels: hue is 60 x 85 / 255 = 20 degrees for #ff5500 and 60 x 90 / 255 =
    // 21.2 for #ff5a00. Saturation is 128 / 255 = 0.502 for #ff7f7f and 127 / 255 = 0.498 for
    // #ff8080. Brightness is 90 / 255 = 0.353 for #5a0000 and 89 / 255 = 0.349 for #590000.
    const Case cases[] = {
        {"#ff0000", true},   // pure red
        {"#ff5500", true},   // 20 degrees towards orange
        {"#ff5a00", false},  // 21: an orange
        {"#ff0055", true},   // 20 degrees towards pink
        {"#ff005a", false},  // 21: a pink
        {"#ff7f7f", true},   // saturation just over one half
        {"#ff8080", false},  // just under: a pink
        {"#5a0000", true},   // brightness just over 35%
        {"#590000", false},  // just under: near black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CatalogData data;
        std::vector<std::string> faults;
        // #ffffff occurs once in kSmallest, as the skin's body, so nothing else changes.
        EXPECT_EQ(ParseCatalog(Replaced(kSmallest, "#ffffff", c.body), "cat.json", data, faults),
                  !c.refused);
        EXPECT_EQ(faults.size(), c.refused ? 1u : 0u);
        if (c.refused && faults.size() == 1) {
            EXPECT_NE(faults[0].find("reads as the seeker"), std::string::npos) << faults[0];
        }
    }
}

TEST(CatalogFile, AFileThatCannotBeReadIsOneFault) {
    CatalogData data;
    std::vector<std::string> faults;
    EXPECT_FALSE(LoadCatalogFile("/nonexistent/catalog.json", data, faults));
    ASSERT_EQ(faults.size(), 1u);
    // With no text read there is no line or column to give, so the reason follows the path
    // directly.
    EXPECT_EQ(faults[0].rfind("/nonexistent/catalog.json: cannot read", 0), 0u) << faults[0];
}

}  // namespace
}  // namespace hideout::test
