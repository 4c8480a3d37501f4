#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "economy/SaveSchema.h"
#include "economy/SaveTransfer.h"
#include "platform/prefs/PrefsStore.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, int32_t>;

// All keys are copied, so comparing snapshots also catches a key that is extra or missing, not
// just a wrong value.
Snapshot Read(const PrefsStore& store) {
    Snapshot values;
    for (const std::string& key : store.Keys()) values[key] = store.GetInt(key, 0);
    return values;
}

class SaveFiles : public ::testing::Test {
protected:
    std::unique_ptr<PrefsStore> Open(const std::string& name) {
        std::string error;
        auto store = PrefsStore::Open(root / name, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed open
        // the caller receives a null pointer.
        EXPECT_TRUE(store) << error;
        return store;
    }
    fs::path WriteText(const std::string& text) {
        const fs::path file = root / "save.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Binary mode keeps line ends as they are.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::vector<fs::path> FilesIn(const std::string& name) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(root / name)) files.push_back(entry.path());
        return files;
    }

    test::TempDir temp{"hideout-save"};
    const fs::path root = temp.Path();
    const SaveSchema schema{SaveSchema::ItemCounts{12, 8, 6, 8}};
};

const Snapshot kProgress = {
    {"Token", 57},
    {"User_Data_CurrentLevel", 12},
    {"SkinItem3", 2},
    {"HatItem7", 1},
    {"NumberVideoADSPetItem2", 1},
    {"User_Data_UsedHat", -1},
    {"User_Data_UsedSkin", 3},
    {"Tuto1", 1},
    {"Global_Data_IsSoundOn", 0},
    {"Settings_Msaa", 4},
    {"Settings_TextSize", 125},
};

// "YYYYMMDDTHHMMSSZ", the form of the time in every file name the game makes.
bool IsFileNameStamp(const std::string& stamp) {
    if (stamp.size() != 16 || stamp[8] != 'T' || stamp[15] != 'Z') return false;
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
    }
    return true;
}

TEST_F(SaveFiles, ExportThenImportElsewhereGivesTheSameValuesAndKeepsTheOldStore) {
    auto source = Open("home");
    for (const auto& [key, value] : kProgress) source->SetInt(key, value);
    source->SetInt("SomethingOld", 4);
    // An install's own id stays with its machine, on both sides.
    source->SetInt("Analytics_InstanceIdHigh", 111);
    std::ostringstream warnings;
    std::string error;
    const fs::path file = root / "carried.json";
    ASSERT_TRUE(SaveTransfer::Export(*source, schema, file, warnings, error)) << error;
    // A key the game does not keep cannot be brought back in, so it is not carried out.
    EXPECT_NE(warnings.str().find("'SomethingOld'"), std::string::npos) << warnings.str();

    auto target = Open("new-machine");
    target->SetInt("Token", 10);
    target->SetInt("Tuto2", 1);
    target->SetInt("Analytics_InstanceIdHigh", 222);
    fs::path backup;
    ASSERT_TRUE(SaveTransfer::Import(*target, schema, file, backup, error)) << error;
    Snapshot arrived = kProgress;
    arrived["Analytics_InstanceIdHigh"] = 222;
    EXPECT_EQ(Read(*target), arrived);
    target.reset();
    EXPECT_EQ(Read(*Open("new-machine")), arrived);

    // The copy beside the store is a store of its own holding what was there before, named
    // with the time in the form of every file name the game makes.
    ASSERT_EQ(backup.parent_path(), root / "new-machine");
    const std::string name = backup.filename().string();
    const std::string prefix = "prefs.sqlite3.before-import-";
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_TRUE(IsFileNameStamp(name.substr(prefix.size()))) << name;
    const fs::path kept = root / "kept";
    fs::create_directories(kept);
    fs::copy_file(backup, kept / PrefsStore::kFileName);
    EXPECT_EQ(Read(*Open("kept")),
              (Snapshot{{"Token", 10}, {"Tuto2", 1}, {"Analytics_InstanceIdHigh", 222}}));
}

// The checksum is zip's CRC-32 of "hideout-save 1\nToken=57\nTuto1=1\n": files written by
// any earlier build keep importing. (The same CRC gives 0xcbf43926 for "123456789".)
TEST(SaveTransfer, ChecksumIsZipsCrc32OfTheVersionAndTheSortedValues) {
    auto store = PrefsStore::OpenInMemory();
    store->SetInt("Tuto1", 1);
    store->SetInt("Token", 57);
    std::ostringstream warnings;
    const std::string text =
        SaveTransfer::Write(*store, SaveSchema{SaveSchema::ItemCounts{12, 8, 6, 8}}, warnings);
    EXPECT_NE(text.find("\"crc32:362565b4\""), std::string::npos) << text;
}

TEST_F(SaveFiles, ABadFileIsRefusedAtItsPlaceAndChangesNothing) {
    auto source = Open("home");
    for (const auto& [key, value] : kProgress) source->SetInt(key, value);
    std::ostringstream warnings;
    const std::string good = SaveTransfer::Write(*source, schema, warnings);
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Line numbers follow the writer's layout: five header lines, then one per value.
    struct Case {
        const char* what;
        std::string text;
        std::string where;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"not JSON", "this is not a save\n", ":1:1:", ""},
        {"truncated", good.substr(0, good.size() / 2), ":", ""},
        {"wrong version", edit("\"version\": 1", "\"version\": 2"), ":3:14:", "version 2"},
        {"other format", edit("hideout-save", "other-game"), ":2:13:", "not a save file"},
        {"bad checksum", edit("\"Token\": 57", "\"Token\": 58"), ":", "checksum"},
        {"unknown key", edit("\"Tuto1\"", "\"Tuto9\""), ":", "unknown key 'Tuto9'"},
        {"out of range", edit("\"User_Data_CurrentLevel\": 12", "\"User_Data_CurrentLevel\": 0"),
         ":", "outside 1 to 9999"},
        {"item id past the catalogue", edit("\"HatItem7\"", "\"HatItem8\""), ":",
         "unknown key 'HatItem8'"},
        {"fraction", edit("\"SkinItem3\": 2", "\"SkinItem3\": 1.5"), ":", "whole number"},
        // Read by the replay's parser: a whole number in another spelling is not one we write.
        {"exponent", edit("\"SkinItem3\": 2", "\"SkinItem3\": 2e0"), ":", "whole number"},
        // A whole number is refused for what it is, however many bits it needs.
        {"coins past 32 bits", edit("\"Token\": 57", "\"Token\": 2147483648"), ":",
         "'Token' is 2147483648, past the most the game keeps (999999999)"},
        {"coins past the most the game keeps", edit("\"Token\": 57", "\"Token\": 1000000000"), ":",
         "'Token' is 1000000000, past the most the game keeps (999999999)"},
        {"debt below 32 bits", edit("\"Token\": 57", "\"Token\": -2147483649"), ":",
         "'Token' is -2147483649, outside -2147483648 to 999999999"},
        {"level past 32 bits",
         edit("\"User_Data_CurrentLevel\": 12", "\"User_Data_CurrentLevel\": 4294967296"), ":",
         "'User_Data_CurrentLevel' is 4294967296, outside 1 to 9999"},
        // Settings take only what their screens and options offer.
        {"multisampling --msaa never sets", edit("\"Settings_Msaa\": 4", "\"Settings_Msaa\": 3"),
         ":", "'Settings_Msaa' is 3, not one the game writes (0, 2, 4 or 8)"},
        {"text size off the table",
         edit("\"Settings_TextSize\": 125", "\"Settings_TextSize\": 137"), ":",
         "'Settings_TextSize' is 137, not one the game writes (100, 125 or 150)"},
        {"text size as a fraction",
         edit("\"Settings_TextSize\": 125", "\"Settings_TextSize\": 125.5"), ":",
         "'Settings_TextSize' must be 100, 125 or 150"},
        {"not an object", "[1, 2]\n", ":1:1:", "object"},
    };
    auto target = Open("target");
    target->SetInt("Token", 3);
    const Snapshot before = Read(*target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = WriteText(c.text);
        fs::path backup;
        std::string error;
        EXPECT_FALSE(SaveTransfer::Import(*target, schema, file, backup, error));
        EXPECT_EQ(error.rfind(file.string() + c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_TRUE(backup.empty());
        EXPECT_EQ(Read(*target), before);
    }
    // Nothing was written beside the store: no copy, and the file still says what it said.
    target.reset();
    EXPECT_EQ(Read(*Open("target")), before);
    for (const fs::path& file : FilesIn("target")) {
        EXPECT_EQ(file.filename().string().find("before-import"), std::string::npos) << file;
    }
}

// Regression: a value the store held but the import refuses was exported, so the player's own
// backup could not be brought back.
TEST_F(SaveFiles, AnExportOfAnyStoreImportsAgainAndNamesWhatItCouldNotCarry) {
    auto source = Open("home");
    for (const auto& [key, value] : kProgress) source->SetInt(key, value);
    // Counts from before they stopped at their most; a flag the game never writes so; a pet
    // past a catalogue that shrank.
    source->SetInt("Token", 2147483647);
    source->SetInt("NumberVideoADSPetItem2", 2147483647);
    source->SetInt("FirstPlay", 7);
    source->SetInt("User_Data_UsedPet", 9);
    std::ostringstream warnings;
    std::string error;
    const fs::path file = root / "carried.json";
    ASSERT_TRUE(SaveTransfer::Export(*source, schema, file, warnings, error)) << error;
    EXPECT_NE(warnings.str().find("leaves out 2 values this game never writes there "
                                  "(an import leaves them at their defaults): "
                                  "'FirstPlay' (7) 'User_Data_UsedPet' (9)"),
              std::string::npos)
        << warnings.str();
    EXPECT_NE(warnings.str().find("'Token' (2147483647 as 999999999)"), std::string::npos)
        << warnings.str();

    auto target = Open("target");
    fs::path backup;
    ASSERT_TRUE(SaveTransfer::Import(*target, schema, file, backup, error)) << error;
    Snapshot arrived = kProgress;
    arrived["Token"] = 999999999;
    arrived["NumberVideoADSPetItem2"] = 999999999;
    EXPECT_EQ(Read(*target), arrived);

    // The lowest balance the store takes goes out and comes back as it is.
    source->SetInt("Token", -2147483647 - 1);
    ASSERT_TRUE(SaveTransfer::Export(*source, schema, file, warnings, error)) << error;
    ASSERT_TRUE(SaveTransfer::Import(*target, schema, file, backup, error)) << error;
    EXPECT_EQ(target->GetInt("Token", 0), -2147483647 - 1);
}

TEST_F(SaveFiles, AFailedWriteLeavesTheStoreAsItWasAndNoCopyBehind) {
    auto source = Open("home");
    for (const auto& [key, value] : kProgress) source->SetInt(key, value);
    std::ostringstream warnings;
    const fs::path file = WriteText(SaveTransfer::Write(*source, schema, warnings));
    auto target = Open("target");
    target->SetInt("Token", 3);
    target->FailWritesForTesting(true);
    fs::path backup;
    std::string error;
    EXPECT_FALSE(SaveTransfer::Import(*target, schema, file, backup, error));
    EXPECT_FALSE(error.empty());
    // Writes are allowed again before the checks, so the reopening below is not hampered by the
    // simulated failure.
    target->FailWritesForTesting(false);
    // This reads the open store, and the comparison after reset() reads the disk, so a value
    // changed in only one of the two places is caught.
    EXPECT_EQ(Read(*target), (Snapshot{{"Token", 3}}));
    target.reset();
    EXPECT_EQ(Read(*Open("target")), (Snapshot{{"Token", 3}}));
    for (const fs::path& entry : FilesIn("target")) {
        EXPECT_EQ(entry.filename().string().find("before-import"), std::string::npos) << entry;
    }
}

// Regression: with 32-48 KiB free the copy of the store was left behind empty while the
// import said nothing had changed.
TEST_F(SaveFiles, OnAFullDiskTheImportLeavesNoCopyAndTheStoreAsItWas) {
    test::FullDisk disk;
    if (!disk.skip().empty()) GTEST_SKIP() << disk.skip();
    auto source = Open("home");
    for (const auto& [key, value] : kProgress) source->SetInt(key, value);
    std::ostringstream warnings;
    const fs::path file = WriteText(SaveTransfer::Write(*source, schema, warnings));
    for (const int spareKiB : {0, 8, 40}) {
        SCOPED_TRACE(std::to_string(spareKiB) + " KiB free");
        fs::remove_all(disk.Data());
        fs::create_directories(disk.Data());
        std::string error;
        auto target = PrefsStore::Open(disk.Data(), error);
        ASSERT_TRUE(target) << error;
        // A store of some size, so that its copy needs more than the space left; in one
        // transaction, as a log of single writes would fill the small disk by itself.
        std::vector<std::pair<std::string, int32_t>> many;
        for (int i = 0; i < 600; ++i)
            many.emplace_back("Old" + std::string(60, 'k') + std::to_string(i), i);
        ASSERT_TRUE(target->ReplaceAll(many, error)) << error;
        const Snapshot before = Read(*target);
        const fs::path spare = disk.Data() / "spare";
        std::ofstream(spare, std::ios::binary) << std::string(spareKiB * 1024, 's');
        disk.Fill();
        fs::remove(spare);
        fs::path backup;
        EXPECT_FALSE(SaveTransfer::Import(*target, schema, file, backup, error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_TRUE(backup.empty());
        disk.Free();
        EXPECT_EQ(Read(*target), before);
        for (const auto& entry : fs::directory_iterator(disk.Data())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == PrefsStore::kFileName ||
                        name == std::string(PrefsStore::kFileName) + "-wal" ||
                        name == std::string(PrefsStore::kFileName) + "-shm")
                << name;
        }
    }
}

}  // namespace
}  // namespace hideout
