/*
 * Builds a small item catalogue in code and checks what GlobalConfig derives from it: price order,
 * the reward on offer, worn and trial ids, random locked skins and random names. Make() holds the
 * object inactive until the lists are filled, so the creation step sees a complete catalogue. Item
 * state lives in PlayerPrefs under keys such as "SkinItem2", so tests change it by writing those
 * keys directly. A value that must be present at creation is stored before Make() is called.
 */
#include "economy/GlobalConfig.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

template <class T>
T Item(int id, int price, E_ITEM_BUY type = E_ITEM_BUY::CURRENCY) {
    T item;
    item.id = id;
    item.price = price;
    item.type = type;
    return item;
}

class GlobalConfigTest : public HeadlessFixture {
protected:
    GlobalConfigTest() { PlayerPrefs::DeleteAll(); }
    ~GlobalConfigTest() override {
        PlayerPrefs::DeleteAll();
        // The refresh rate outlives a test, and the frame rate test ends with 144, so it is put
        // back to 60 here.
        Application::SetRefreshRate(60);
    }

    /// A catalogue filled in before its creation step runs, as a scene builds it.
    GlobalConfig& Make(std::function<void(GlobalConfig&)> fill) {
        GameObject& o = GameObject::Create("GlobalConfig");
        // Adding the component to an inactive object holds back its creation step. SetActive(true)
        // below releases it once the items and their categories are in place.
        o.SetActive(false);
        GlobalConfig& config = o.AddComponent<GlobalConfig>();
        fill(config);
        // Item() leaves the category alone, so each list gets its own here. Skins are left out
        // because an item starts as a skin.
        for (HatItem& h : config.hatItems) h.category = E_ITEM_CATEGORY::HAT;
        for (PetItem& p : config.petItems) p.category = E_ITEM_CATEGORY::PET;
        for (EmojiItem& e : config.emojiItems) e.category = E_ITEM_CATEGORY::EMOJI;
        o.SetActive(true);
        return config;
    }

    // Ids 0..3 priced 0, 30, 10, 10; hats, pets and emojis two each.
    static void Standard(GlobalConfig& c) {
        c.skinItems = {Item<SkinItem>(0, 0), Item<SkinItem>(1, 30), Item<SkinItem>(2, 10),
                       Item<SkinItem>(3, 10)};
        c.hatItems = {Item<HatItem>(0, 20), Item<HatItem>(1, 5)};
        c.petItems = {Item<PetItem>(0, 50), Item<PetItem>(1, 40, E_ITEM_BUY::VIDEO)};
        c.emojiItems = {Item<EmojiItem>(0, 0), Item<EmojiItem>(1, 0)};
    }
};

TEST_F(GlobalConfigTest, CreationSetsTheFrameRateMarksTheFirstSkinAndSortsByPriceStably) {
    // Refresh rates below 60 are raised to 60, so 59 and 30 both give 60, while 90 and 144 are
    // kept.
    for (const auto& [refresh, target] : {std::pair{59, 60}, std::pair{30, 60}, std::pair{60, 60},
                                          std::pair{90, 90}, std::pair{144, 144}}) {
        SCOPED_TRACE(refresh);
        Application::SetRefreshRate(refresh);
        Application::SetVSyncCount(1);
        // Creation marks the first skin as bought, so the store is emptied on each pass. Otherwise
        // the mark checked below could be left over from the pass before.
        PlayerPrefs::DeleteAll();
        GlobalConfig& config = Make(&Standard);
        EXPECT_EQ(Application::targetFrameRate(), target);
        EXPECT_EQ(Application::vSyncCount(), 0);
        EXPECT_EQ(config.skinItems[0].GetItemType(), E_ITEM_TYPE::BOUGHT) << "on an empty store";
        EXPECT_EQ(PlayerPrefs::GetInt("SkinItem0", 0), 2);
        std::vector<int> order;
        for (const SkinItem* s : config.skinSort) order.push_back(s->id);
        // The prices are 0, 30, 10 and 10 for ids 0 to 3. Ids 2 and 3 tie at 10 and keep their
        // list order, which gives 0, 2, 3, 1.
        EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));
        // The pet at 40 comes before the one at 50 although it is paid for by video: the sort
        // leaves video items in, and only the reward passes over them.
        EXPECT_EQ(config.petSort.front()->id, 1);
        EXPECT_EQ(config.hatItems[1].itemKey(), "HatItem1");
        EXPECT_EQ(config.nameArr.size(), 91u);
        Object::Destroy(config.gameObject());
        Step();
    }
}

TEST_F(GlobalConfigTest, TheRewardIsTheCheapestCurrencySkinThenEmojiHatPetAndNeverAVideoItem) {
    GlobalConfig& config = Make([](GlobalConfig& c) {
        Standard(c);
        // At price 1 this is the cheapest skin not yet bought, so a choice made by price alone
        // would pick it.
        c.skinItems.push_back(Item<SkinItem>(4, 1, E_ITEM_BUY::VIDEO));
    });
    auto reward = [&] {
        IItem* item = config.GetItemReward();
        return item ? item->itemKey() : std::string("none");
    };
    // An unlocked skin is not bought, so it may still be the reward.
    config.skinItems[2].SetUnlock();
    // SkinItem0 is bought at creation, so the offers start with the skins at 10 and then the one
    // at 30. Hats follow list order rather than price: HatItem0 at 20 is offered before HatItem1
    // at 5.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"SkinItem2", "SkinItem2"},   {"SkinItem3", "SkinItem3"},   {"SkinItem1", "SkinItem1"},
        {"EmojiItem0", "EmojiItem0"}, {"EmojiItem1", "EmojiItem1"}, {"HatItem0", "HatItem0"},
        {"HatItem1", "HatItem1"},     {"PetItem0", "PetItem0"}};
    for (const auto& [expected, buy] : steps) {
        EXPECT_EQ(reward(), expected);
        // Storing 2 marks the item as bought, which moves the next pass on to the following offer.
        PlayerPrefs::SetInt(buy, 2);
    }
    EXPECT_EQ(reward(), "none") << "the video-priced skin and pet are never offered";
}

TEST_F(GlobalConfigTest, TrialSlotsAnswerBeforeTheIdInUseAndZeroCountsAsNoTrial) {
    GlobalConfig& config = Make(&Standard);
    EXPECT_EQ(config.GetIdItemShopCharacter(E_ITEM_CATEGORY::HAT), -1);
    config.SetIdItemShopCharacter(E_ITEM_CATEGORY::HAT, 0);
    PlayerPrefs::SetInt("User_Data_UsedHat", 1);
    // The trial slot holds 0, which counts as no trial, so the stored used id 1 is the answer.
    EXPECT_EQ(config.GetIdItemShopCharacter(E_ITEM_CATEGORY::HAT), 1);
    config.SetIdItemShopCharacter(E_ITEM_CATEGORY::PET, 4);
    EXPECT_EQ(config.GetIdItemShopCharacter(E_ITEM_CATEGORY::PET), 4);
    config.SetOffTrialItemShopCharacter();
    EXPECT_EQ(config._idPetItemTrial, -1);
    // Clearing the trials does not clear the remembered answer, so the 4 from the pet query above
    // comes back.
    EXPECT_EQ(config.GetIdItemShopCharacter(static_cast<E_ITEM_CATEGORY>(9)), 4)
        << "the last answer, for a category outside the four";
}

TEST_F(GlobalConfigTest, ARandomLockedSkinIsNeverABoughtOneAndIsTheFirstWhenAllAreBought) {
    GlobalConfig& config = Make(&Standard);
    PlayerPrefs::SetInt("SkinItem2", 2);
    std::set<int> drawn;
    // Skin 0 is bought at creation and skin 2 just above, which leaves 1 and 3. With an even draw,
    // 200 tries make it practically certain that both turn up.
    for (int i = 0; i < 200; ++i) drawn.insert(config.GetRdSkinItemLock().id);
    EXPECT_EQ(drawn, (std::set<int>{1, 3}));
    for (const char* key : {"SkinItem1", "SkinItem3"}) PlayerPrefs::SetInt(key, 2);
    EXPECT_EQ(config.GetRdSkinItemLock().id, 0);
}

TEST_F(GlobalConfigTest, AStoredIdOutsideItsListFallsBackToTheDefaultWithOneLogLine) {
    // The standard catalogue has skins 0 to 3 and two pets, so skin 9 and pet 2 are out of range,
    // pet 2 by just one. Emoji -1 equals the default and hat 1 exists.
    PlayerPrefs::SetInt("User_Data_UsedSkin", 9);
    PlayerPrefs::SetInt("User_Data_UsedHat", 1);
    PlayerPrefs::SetInt("User_Data_UsedPet", 2);
    PlayerPrefs::SetInt("User_Data_UsedEmoji", -1);
    GlobalConfig& config = Make(&Standard);
    EXPECT_EQ(config.UsedId(E_ITEM_CATEGORY::SKIN), 0);
    EXPECT_EQ(config.UsedId(E_ITEM_CATEGORY::HAT), 1);
    EXPECT_EQ(config.UsedId(E_ITEM_CATEGORY::PET), -1);
    EXPECT_EQ(config.UsedId(E_ITEM_CATEGORY::EMOJI), -1);
    EXPECT_EQ(log.Count("User_Data_UsedSkin"), 1);
    EXPECT_EQ(log.Count("User_Data_UsedPet"), 1);
    // Two lines in total also prove that the valid hat and the emoji's -1 were accepted silently.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedSkin", 0), 9) << "the save is kept as it was";
}

TEST_F(GlobalConfigTest, NamesAreDrawnFromTheListAndTheDrawsReachBothEnds) {
    GlobalConfig& config = Make(&Standard);
    EXPECT_EQ(config.nameArr.front(), "Henry");
    EXPECT_EQ(config.nameArr.back(), "Whitney");
    // A fixed seed makes the run repeatable. With 91 names, 3000 even draws give about 33 per
    // name, enough to expect both ends.
    Random::InitState(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 3000; ++i) drawn.insert(config.GetRdName());
    for (const std::string& name : drawn) {
        EXPECT_NE(std::find(config.nameArr.begin(), config.nameArr.end(), name),
                  config.nameArr.end());
    }
    EXPECT_TRUE(drawn.count("Henry") && drawn.count("Whitney"));
}

}  // namespace
}  // namespace hideout::test
