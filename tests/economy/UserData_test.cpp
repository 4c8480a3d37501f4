/*
 * Exercises UserData's getters and setters against the prefs store that PlayerPrefs currently
 * points at. Two tables pair accessors with the stored key, so one loop can write through a setter
 * and look at the raw entry, or write the raw entry and look through the getter. One fixture works
 * on an in-memory store; the other opens a store in a temporary directory so that values can be
 * read back after a reopen. PlayerPrefs is given a plain pointer, so a store has to be installed
 * before the accessors are used and must outlive that use.
 */
#include "economy/UserData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "economy/USER_DATA.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/HeadlessFixture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

// Keys and defaults are spelled out here rather than taken from USER_DATA: they are the
// stored format that installed games already hold.
struct IntProperty {
    const char* name;
    // Member pointers, called through std::invoke on the fixture's component, let one loop cover
    // every row.
    int (UserData::*get)() const;
    void (UserData::*set)(int);
    std::string_view key;
    // What the getter gives while the key is absent.
    int firstRun;
};
// The round-trip test picks the expected range by comparing the names "CurrentLevel" and
// "Currency", so renaming either row here drops its special case there.
const IntProperty kIntProperties[] = {
    {"Currency", &UserData::Currency, &UserData::SetCurrency, "Token", 10},
    {"CurrentLevel", &UserData::CurrentLevel, &UserData::SetCurrentLevel, "User_Data_CurrentLevel",
     1},
    {"ClearedLevel", &UserData::ClearedLevel, &UserData::SetClearedLevel, "User_Data_ClearedLevel",
     0},
    {"UnlockReward", &UserData::UnlockReward, &UserData::SetUnlockReward, "User_Data_UnlockReward",
     0},
    {"TimeSawReward", &UserData::TimeSawReward, &UserData::SetTimeSawReward, "TimeSawAds", 0},
    {"TimeBlade", &UserData::TimeBlade, &UserData::SetTimeBlade, "TimeBlade", 2},
    {"TimeSuggestJumpHead", &UserData::TimeSuggestJumpHead, &UserData::SetTimeSuggestJumpHead,
     "TimeSuggestJumpHead", 2},
    {"NumberRewardAds", &UserData::NumberRewardAds, &UserData::SetNumberRewardAds,
     "NumberRewardAds", 0},
    {"NumberRewardIS", &UserData::NumberRewardIS, &UserData::SetNumberRewardIS, "NumberRewardIS",
     0},
};

// The plain flags: only a stored 1 is true.
struct FlagProperty {
    const char* name;
    bool (UserData::*get)() const;
    void (UserData::*set)(bool);
    std::string_view key;
};
// FirstPlay has a test of its own instead of a row: it stores the opposite of the flag, and stray
// values read differently.
const FlagProperty kFlagProperties[] = {
    {"Tuto1", &UserData::Tuto1, &UserData::SetTuto1, "Tuto1"},
    {"Tuto2", &UserData::Tuto2, &UserData::SetTuto2, "Tuto2"},
    {"TutoTriangle", &UserData::TutoTriangle, &UserData::SetTutoTriangle, "TutoTriangle"},
    {"IsHalloweenMode", &UserData::IsHalloweenMode, &UserData::SetIsHalloweenMode, "HalloweenMode"},
};

class UserDataTest : public HeadlessFixture {
protected:
    UserDataTest() {
        PlayerPrefs::SetStore(store.get());
        data = &GameObject::Create("data").AddComponent<UserData>();
    }
    // The destructor body runs before the members are destroyed, so PlayerPrefs lets go of the
    // pointer while the store still exists.
    ~UserDataTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    UserData* data = nullptr;
};

TEST_F(UserDataTest, AnEmptyStoreReadsAsAFirstRunAndReadingWritesNothing) {
    for (const IntProperty& p : kIntProperties)
        EXPECT_EQ(std::invoke(p.get, data), p.firstRun) << p.name;
    for (const FlagProperty& f : kFlagProperties) EXPECT_FALSE(std::invoke(f.get, data)) << f.name;
    EXPECT_TRUE(data->IsFirstPlay());
    // A getter that saved its default on the way out would leave a key behind and raise this
    // count.
    EXPECT_EQ(store->Count(), 0u);
}

TEST_F(UserDataTest, EachNumberRoundTripsThroughExactlyItsOwnKey) {
    for (const IntProperty& p : kIntProperties) {
        SCOPED_TRACE(p.name);
        // Starting from nothing makes the count of one below prove that the setter touched no
        // second key.
        store->DeleteAll();
        for (int value : {0, 37, -5, INT_MAX, INT_MIN}) {
            std::invoke(p.set, data, value);
            EXPECT_EQ(store->Count(), 1u);
            // The fallback ~value always differs from value (for 0 it is -1), so a missing key
            // cannot pass as a correct write.
            EXPECT_EQ(store->GetInt(p.key, ~value), value);
            // The level reads within its range, 1..9999: it names a scene to open. The
            // balance reads at most the most it can hold.
            const bool level = std::string_view(p.name) == "CurrentLevel";
            const bool balance = std::string_view(p.name) == "Currency";
            // INT_MAX reads back as 9999 for the level, 999999999 for the balance and unchanged
            // for the rest; -5 reads as 1 for the level but stays -5 for the balance. The limits
            // apply on reading only, since the raw entry was just checked to be unclamped.
            EXPECT_EQ(std::invoke(p.get, data), level     ? std::clamp(value, 1, 9999)
                                                : balance ? std::min(value, 999999999)
                                                          : value);
        }
        // Written behind its back, as the currency display does with "Token": seen at once.
        store->SetInt(p.key, 123);
        // 123 lies inside both limited ranges, so the same expectation holds for every row.
        EXPECT_EQ(std::invoke(p.get, data), 123);
    }
}

TEST_F(UserDataTest, FlagsStoreOneOrZeroAndOnlyOneReadsTrue) {
    for (const FlagProperty& f : kFlagProperties) {
        SCOPED_TRACE(f.name);
        store->DeleteAll();
        std::invoke(f.set, data, true);
        EXPECT_EQ(store->Count(), 1u);
        EXPECT_EQ(store->GetInt(f.key, -1), 1);
        EXPECT_TRUE(std::invoke(f.get, data));
        std::invoke(f.set, data, false);
        // The fallback of -1 tells a written 0 from a deleted key; a fallback of 0 would accept
        // both.
        EXPECT_EQ(store->GetInt(f.key, -1), 0);
        EXPECT_FALSE(std::invoke(f.get, data));
        for (int stray : {2, -1, INT_MAX}) {
            store->SetInt(f.key, stray);
            EXPECT_FALSE(std::invoke(f.get, data)) << stray;
        }
    }
}

TEST_F(UserDataTest, FirstPlayIsInvertedAndOnlyZeroOrNothingMeansStillToCome) {
    data->SetIsFirstPlay(false);
    EXPECT_EQ(store->GetInt("FirstPlay", -1), 1);
    EXPECT_FALSE(data->IsFirstPlay());
    data->SetIsFirstPlay(true);
    EXPECT_EQ(store->GetInt("FirstPlay", -1), 0);
    EXPECT_TRUE(data->IsFirstPlay());
    // The same strays read as false for the plain flags too, but here false means the first play
    // is over: a stored 2 counts as already played.
    for (int stray : {2, -1}) {
        store->SetInt("FirstPlay", stray);
        EXPECT_FALSE(data->IsFirstPlay()) << stray;
    }
}

TEST_F(UserDataTest, TheBalanceLivesUnderTokenNeverUnderTheCurrencyConstant) {
    data->SetCurrency(-30);  // a debt is kept as it is: no clamping at zero
    EXPECT_EQ(data->Currency(), -30);
    EXPECT_EQ(store->GetInt("Token"), -30);
    EXPECT_FALSE(store->HasKey(USER_DATA::Currency));
}

TEST_F(UserDataTest, EveryInstanceSeesTheSameValues) {
    // The second component is given nothing by the first, so the values can reach it only through
    // shared storage.
    UserData& other = GameObject::Create("other").AddComponent<UserData>();
    data->SetCurrentLevel(12);
    data->SetTuto2(true);
    EXPECT_EQ(other.CurrentLevel(), 12);
    EXPECT_TRUE(other.Tuto2());
}

// On disk, between runs of the app.
class UserDataOnDisk : public HeadlessFixture {
protected:
    // No store is installed here; each test calls Open() before it touches data.
    UserDataOnDisk() { data = &GameObject::Create("data").AddComponent<UserData>(); }
    ~UserDataOnDisk() override { PlayerPrefs::SetStore(nullptr); }

    // The caller owns the result and must keep it while data is in use. A failed open is recorded
    // but does not end the test, so null can be returned.
    std::unique_ptr<PrefsStore> Open() {
        std::string error;
        auto store = PrefsStore::Open(dir, error);
        EXPECT_NE(store, nullptr) << error;
        PlayerPrefs::SetStore(store.get());
        return store;
    }

    // Declared before dir, which is initialised from it; members are built in declaration order.
    TempDir temp{"hideout-userdata"};
    const std::filesystem::path dir = temp.Path();
    UserData* data = nullptr;
};

TEST_F(UserDataOnDisk, ValuesSurviveReopeningTheStore) {
    {
        // The inner scope destroys the first store, so the values checked below come from disk.
        // Leave data alone between the two Open() calls.
        auto store = Open();
        data->SetCurrency(250);
        data->SetCurrentLevel(31);
        data->SetIsFirstPlay(false);
        data->SetTutoTriangle(true);
    }
    auto store = Open();
    EXPECT_EQ(data->Currency(), 250);
    EXPECT_EQ(data->CurrentLevel(), 31);
    EXPECT_FALSE(data->IsFirstPlay());
    EXPECT_TRUE(data->TutoTriangle());
}

TEST_F(UserDataOnDisk, AStoreFileThatCannotBeReadGivesAFirstRunNotACrash) {
    {
        // The scope closes the stream, which flushes the bytes to the file before Open() reads it.
        std::ofstream garbage(dir / PrefsStore::kFileName, std::ios::binary);
        garbage << "not a database, just bytes that once were one";
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(data->Currency(), 10);
    EXPECT_EQ(data->CurrentLevel(), 1);
    EXPECT_TRUE(data->IsFirstPlay());
    data->SetCurrentLevel(2);  // and play goes on, saved again
    EXPECT_EQ(data->CurrentLevel(), 2);
}

}  // namespace
}  // namespace hideout::test
