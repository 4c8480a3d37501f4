/*
 * Loads scenes that each build their own manager and views, and checks that the object from the
 * first scene outlives the later ones. Values written through the first manager's views must still
 * be read through Instance() after "Level 1" has been loaded twice. The fixture points PlayerPrefs
 * at an in-memory store before a scene is loaded.
 */
#include "economy/DataManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/singleton/DontDestroy.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// Built as the scenes build it: the manager and its two views on one surviving object.
void BuildDataObject() {
    GameObject& object = GameObject::Create("DataManager");
    DataManager& manager = object.AddComponent<DataManager>();
    manager.userData = &object.AddComponent<UserData>();
    manager.globalData = &object.AddComponent<GlobalData>();
    object.AddComponent<DontDestroy>();
}

class DataManagerTest : public HeadlessFixture {
protected:
    DataManagerTest() {
        PlayerPrefs::SetStore(store.get());
        AddScene(0, "Entry", BuildDataObject);
        AddScene(1, "Level 1", BuildDataObject);
    }
    // This body runs before the members are destroyed, so PlayerPrefs lets go of the store before
    // the unique_ptr frees it.
    ~DataManagerTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
};

TEST_F(DataManagerTest, EveryLevelReachesTheSameDataThroughTheFirstScenesManager) {
    LoadNow(0);
    DataManager* first = DataManager::Instance();
    ASSERT_NE(first, nullptr);
    first->userData->SetCurrentLevel(4);
    first->globalData->SetIsSoundOn(false);

    for (int load = 0; load < 2; ++load) {
        SceneManager::LoadScene(1);
        Step();
        ASSERT_EQ(DataManager::Instance(), first);
        ASSERT_TRUE(first->userData);
        EXPECT_EQ(DataManager::Instance()->userData->CurrentLevel(), 4);
        EXPECT_FALSE(DataManager::Instance()->globalData->IsSoundOn());
        // Each load builds another object with its own UserData, so a count of one shows that the
        // newcomer is gone after the step.
        EXPECT_EQ(FindObjectsOfType<UserData>().size(), 1u);
    }
}

}  // namespace
}  // namespace hideout::test
