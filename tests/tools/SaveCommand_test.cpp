/*
 * Saves made in one data dir are exported to a file by one RunSaveCommand call and imported into
 * another dir by a second. Stores opened through the fixture write the starting values and read
 * back the result, and all paths lie under one temporary root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"
#include "tools/SaveCommand.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

class SaveCommandRun : public ::testing::Test {
protected:
    // A failed open fails the test with the store's own error text, but the pointer is still
    // returned.
    std::unique_ptr<PrefsStore> Open(const std::string& name) {
        std::string error;
        auto store = PrefsStore::Open(root / name, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    test::TempDir temp{"hideout-save-command"};
    // Declared after temp because members are initialised in order and this one reads temp.
    const fs::path root = temp.Path();
};

// The player's way: --export on one data dir, --import on a fresh one.
TEST_F(SaveCommandRun, TheCommandsCarryCoinsAndLevelToAFreshDataDir) {
    {
        auto home = Open("home");
        home->SetInt("Token", 240);
        home->SetInt("User_Data_CurrentLevel", 17);
        // The last skin of the shipped catalogue, bought: every id it has is carried.
        home->SetInt("SkinItem15", 2);
    }
    const fs::path file = root / "s.json";
    Options exporting;
    exporting.dataDir = root / "home";
    exporting.exportSave = file;
    std::ostringstream out, err;
    ASSERT_EQ(RunSaveCommand(exporting, out, err), 0) << err.str();

    Options importing;
    importing.dataDir = root / "fresh";
    importing.importSave = file;
    ASSERT_EQ(RunSaveCommand(importing, out, err), 0) << err.str();
    auto fresh = Open("fresh");
    EXPECT_EQ(fresh->GetInt("Token", 0), 240);
    EXPECT_EQ(fresh->GetInt("User_Data_CurrentLevel", 0), 17);
    EXPECT_EQ(fresh->GetInt("SkinItem15", 0), 2);

    // A separate error stream lets the check find the message at position 0; rfind with 0 tests
    // the prefix alone.
    importing.importSave = root / "missing.json";
    std::ostringstream refused;
    EXPECT_EQ(RunSaveCommand(importing, out, refused), 1);
    EXPECT_EQ(refused.str().rfind("hideout: --import: cannot read", 0), 0u) << refused.str();
}

}  // namespace
}  // namespace hideout
