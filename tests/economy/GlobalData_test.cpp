/*
 * Runs each on/off setting of GlobalData through the same checks: its first-run value, the one key
 * it writes, and how stored numbers read back. A table pairs each getter and setter with its key
 * and default, and a single loop calls them through std::invoke. The store is emptied for each
 * row, so its key count shows exactly what that row wrote.
 */
#include "economy/GlobalData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// firstRun is the answer expected while the key is absent. A new flag is covered by adding its row
// to kFlags.
struct Flag {
    const char* name;
    bool (GlobalData::*get)() const;
    void (GlobalData::*set)(bool);
    std::string_view key;
    bool firstRun;
};
const Flag kFlags[] = {
    {"IsAdmin", &GlobalData::IsAdmin, &GlobalData::SetIsAdmin, "Global_Data_IsAdmin", false},
    {"IsFirstOpen", &GlobalData::IsFirstOpen, &GlobalData::SetIsFirstOpen,
     "Global_Data_IsFirstOpen", false},
    {"IsSoundOn", &GlobalData::IsSoundOn, &GlobalData::SetIsSoundOn, "Global_Data_IsSoundOn", true},
    {"IsVibrate", &GlobalData::IsVibrate, &GlobalData::SetIsVibrate, "Global_Data_IsVibrate", true},
    {"IsSetupNotification", &GlobalData::IsSetupNotification, &GlobalData::SetIsSetupNotification,
     "Global_Data_IsSetupNotification", false},
};

class GlobalDataTest : public HeadlessFixture {
protected:
    GlobalDataTest() {
        PlayerPrefs::SetStore(store.get());
        data = &GameObject::Create("data").AddComponent<GlobalData>();
    }
    ~GlobalDataTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    GlobalData* data = nullptr;
};

TEST_F(GlobalDataTest, EachFlagHasItsDefaultItsKeyAndOnlyOneIsTrue) {
    for (const Flag& f : kFlags) {
        SCOPED_TRACE(f.name);
        store->DeleteAll();
        EXPECT_EQ(std::invoke(f.get, data), f.firstRun);
        // Reading a default must not store it, so the store is still empty.
        EXPECT_EQ(store->Count(), 0u);

        // The opposite of the default is written first, because a setter that did nothing would
        // otherwise go unnoticed.
        std::invoke(f.set, data, !f.firstRun);
        EXPECT_EQ(store->Count(), 1u);
        // The fallback -1 is neither 0 nor 1, so a missing key cannot pass for a stored flag.
        EXPECT_EQ(store->GetInt(f.key, -1), f.firstRun ? 0 : 1);
        EXPECT_EQ(std::invoke(f.get, data), !f.firstRun);
        std::invoke(f.set, data, f.firstRun);
        EXPECT_EQ(store->GetInt(f.key, -1), f.firstRun ? 1 : 0);

        // Even a flag that defaults to on reads a stray value as off.
        store->SetInt(f.key, 2);
        EXPECT_FALSE(std::invoke(f.get, data));
    }
}

}  // namespace
}  // namespace hideout::test
