/*
 * Checks the state shared by the four item kinds: the stored mark, the lock rule, the purchase
 * answer, the video counter and the id in use. An item's key is its class name plus its id, so
 * kinds with equal ids stay apart. The id in use belongs to the category instead, so one item can
 * answer for another. Each test writes marks, cleared levels or the balance to PlayerPrefs and
 * reads the result through an item.
 */
#include "economy/IItem.h"

#include <gtest/gtest.h>

#include <optional>

#include "economy/EmojiItem.h"
#include "economy/HatItem.h"
#include "economy/PetItem.h"
#include "economy/SkinItem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class IItemTest : public HeadlessFixture {
protected:
    IItemTest() { PlayerPrefs::DeleteAll(); }
    ~IItemTest() override { PlayerPrefs::DeleteAll(); }

    /// An item of kind T in `category` (the kinds themselves all start as skins, as the
    /// catalogue sets each item's category).
    template <class T>
    static T Made(int id, int require = 0, int price = 0,
                  E_ITEM_CATEGORY category = E_ITEM_CATEGORY::SKIN) {
        T item;
        item.id = id;
        item.category = category;
        item.require = require;
        item.price = price;
        // Setup() runs last, so whatever it takes from the fields above is already final.
        item.Setup();
        return item;
    }
};

TEST_F(IItemTest, KeysAreTheKindsClassNameAndIdAndTheCounterKeyPrefixesThem) {
    SkinItem skin = Made<SkinItem>(3);
    EXPECT_EQ(skin.itemKey(), "SkinItem3");
    skin.SetBought();
    EXPECT_EQ(PlayerPrefs::GetInt("SkinItem3", 0), 2);
    skin.SetSawNumberADS();
    skin.SetSawNumberADS();
    EXPECT_EQ(PlayerPrefs::GetInt("NumberVideoADSSkinItem3", 0), 2);
    EXPECT_EQ(skin.GetNumberSawADS(), 2);

    // Same id, other kinds: separate state.
    PetItem pet = Made<PetItem>(3);
    HatItem hat = Made<HatItem>(3);
    EmojiItem emoji = Made<EmojiItem>(3);
    EXPECT_EQ(pet.itemKey(), "PetItem3");
    EXPECT_EQ(hat.itemKey(), "HatItem3");
    EXPECT_EQ(emoji.itemKey(), "EmojiItem3");
    EXPECT_FALSE(pet.IsBought());
    EXPECT_EQ(pet.GetNumberSawADS(), 0);
    pet.SetUnlock();
    EXPECT_EQ(PlayerPrefs::GetInt("PetItem3", 0), 1);
    // Both items have id 3, yet unlocking the pet leaves the skin's bought mark 2 in place.
    EXPECT_EQ(PlayerPrefs::GetInt("SkinItem3", 0), 2);
}

TEST_F(IItemTest, LockUnlockAndTypeFollowTheMarkAndTheClearedLevels) {
    struct Case {
        std::optional<int> mark;  // none: no key
        int require, cleared;
        bool lock, unlock;
        E_ITEM_TYPE type;
    };
    // Without a mark, or with mark 0, the cleared levels decide, and reaching the required level
    // is enough: with require 3, 2 cleared is locked and 3 is open. Mark 1 is open even at require
    // 5 with nothing cleared. Mark 2 is bought, which counts as neither locked nor unlocked.
    const Case cases[] = {
        {std::nullopt, 0, 0, false, true, E_ITEM_TYPE::UNLOCK},
        {std::nullopt, 3, 2, true, false, E_ITEM_TYPE::LOCK},
        {std::nullopt, 3, 3, false, true, E_ITEM_TYPE::UNLOCK},
        {0, 3, 2, true, false, E_ITEM_TYPE::LOCK},
        {1, 5, 0, false, true, E_ITEM_TYPE::UNLOCK},
        {2, 5, 0, false, false, E_ITEM_TYPE::BOUGHT},
        // A mark the game never writes reads as locked and unlocked at once.
        {3, 0, 9, true, true, E_ITEM_TYPE::UNLOCK},
        {-1, 0, 9, true, true, E_ITEM_TYPE::UNLOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mark " << (c.mark ? *c.mark : -99) << " require "
                                          << c.require << " cleared " << c.cleared);
        // Clearing the store keeps an earlier row's mark out of the rows that need the key to be
        // absent.
        PlayerPrefs::DeleteAll();
        if (c.mark) PlayerPrefs::SetInt("HatItem1", *c.mark);
        PlayerPrefs::SetInt("User_Data_ClearedLevel", c.cleared);
        HatItem hat = Made<HatItem>(1, c.require);
        EXPECT_EQ(hat.IsLock(), c.lock);
        EXPECT_EQ(hat.IsUnlock(), c.unlock);
        EXPECT_EQ(hat.GetItemType(), c.type);
        EXPECT_EQ(hat.IsBought(), c.mark == 2);
    }
}

TEST_F(IItemTest, BuyAnswersOnceOnlyWhenUnlockedAndThePriceIsStrictlyBelowTheBalance) {
    struct Case {
        int balance, require;
        bool answer;
    };
    // The price is 30, so a balance of exactly 30 is refused and 31 is accepted. In the last row
    // the money is ample, but level 4 has not been cleared and the item is locked.
    const Case cases[] = {{30, 0, false}, {31, 0, true}, {100, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "balance " << c.balance << " require " << c.require);
        PlayerPrefs::SetInt("Token", c.balance);
        SkinItem skin = Made<SkinItem>(2, c.require, 30);
        int calls = 0;
        // It starts as the opposite of the expected answer, so only the callback can make the
        // comparison below pass.
        bool answer = !c.answer;
        skin.Buy([&](bool ok) {
            ++calls;
            answer = ok;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), c.balance) << "Buy pays nothing itself";
        // Even after a yes the item is not marked as bought: taking the payment and calling
        // SetBought() are left to the caller.
        EXPECT_FALSE(skin.IsBought());
    }
}

TEST_F(IItemTest, UsedIdsArePerCategoryWithTheirDefaultsAndAnUnknownCategoryStoresNothing) {
    // Skins fall back to id 0, while the other three categories fall back to -1.
    EXPECT_EQ(Made<SkinItem>(0).GetIDUsing(), 0);
    EXPECT_EQ(Made<HatItem>(0, 0, 0, E_ITEM_CATEGORY::HAT).GetIDUsing(), -1);
    EXPECT_EQ(Made<PetItem>(0, 0, 0, E_ITEM_CATEGORY::PET).GetIDUsing(), -1);
    EXPECT_EQ(Made<EmojiItem>(0, 0, 0, E_ITEM_CATEGORY::EMOJI).GetIDUsing(), -1);

    Made<PetItem>(4, 0, 0, E_ITEM_CATEGORY::PET).SetUsing();
    // The fallback -7 differs from both the default -1 and the stored 4, so only a real write
    // passes.
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedPet", -7), 4);
    // The answer is the category's, whichever item is asked.
    EXPECT_EQ(Made<PetItem>(0, 0, 0, E_ITEM_CATEGORY::PET).GetIDUsing(), 4);
    EXPECT_EQ(Made<SkinItem>(0).GetIDUsing(), 0);

    SkinItem stray = Made<SkinItem>(5);
    stray.category = static_cast<E_ITEM_CATEGORY>(7);
    stray.SetUsing();
    EXPECT_EQ(stray.GetIDUsing(), -1);
    // The stray item was built as a skin, so this shows that an unknown category does not fall
    // back to the skin key.
    EXPECT_FALSE(PlayerPrefs::HasKey("User_Data_UsedSkin"));
}

}  // namespace
}  // namespace hideout::test
