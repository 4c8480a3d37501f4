/*
 * Checks that the static PlayerPrefs calls reach the PrefsStore set last, and a process-wide
 * fallback store when none is set or the set one is gone. Values are written under one store and
 * looked for under the other, which shows where each call went.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/prefs/PrefsStore.h"

namespace hideout {
namespace {

// The fallback lives for the whole process, so each case starts by emptying it.
class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        // The null store has to come first, so that DeleteAll empties the fallback and not some
        // other store.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

TEST_F(PlayerPrefsTest, RoutesToTheSetStoreAndFallsBackWithoutOne) {
    PrefsStore* fallback = PlayerPrefs::Store();
    ASSERT_NE(fallback, nullptr);
    PlayerPrefs::SetInt("shared", 1);

    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    EXPECT_EQ(PlayerPrefs::Store(), store.get());
    EXPECT_FALSE(PlayerPrefs::HasKey("shared"));
    PlayerPrefs::SetInt("shared", 2);
    PlayerPrefs::SetInt("gone", 3);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"shared"});
    EXPECT_EQ(store->GetInt("shared"), 2);

    // Back on the fallback, "shared" is still 1 although the other store holds 2.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::Store(), fallback);
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gone", -1), -1);
}

TEST_F(PlayerPrefsTest, DestroyedStoreIsDroppedRatherThanDangling) {
    PrefsStore* fallback = PlayerPrefs::Store();
    auto store = PrefsStore::OpenInMemory();
    PlayerPrefs::SetStore(store.get());
    // The test does not call SetStore(nullptr) after this: destroying the store must be enough.
    store.reset();
    EXPECT_EQ(PlayerPrefs::Store(), fallback);
    PlayerPrefs::SetInt("after", 4);
    EXPECT_EQ(fallback->GetInt("after"), 4);
}

}  // namespace
}  // namespace hideout
