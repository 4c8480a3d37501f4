#pragma once

#include <string>
#include <vector>

#include "economy/EmojiItem.h"
#include "economy/HatItem.h"
#include "economy/PetItem.h"
#include "economy/SkinItem.h"
#include "framework/singleton/KX_PersistentSingleton.h"

namespace hideout {

/// The cosmetics catalogue for the whole run: it prepares every item when created, marks the
/// first skin owned, keeps the price-sorted skin and pet lists and the shop's trial slots, and
/// answers which item the level-cleared panel offers and which name a character wears. It
/// also sets the frame rate once.
/// @warning The lists must hold at least one item each, item i at position i with the list's
/// category; the catalogue loader refuses a file that breaks this, and nothing here checks it.
class GlobalConfig : public KX_PersistentSingleton<GlobalConfig> {
public:
    /// Authored; nothing reads it.
    bool IsOpenedGame = false;
    /// Reward progress, in percent, that a cleared level adds. Default 35.
    int percentBonusRewardPerGame = 35;
    std::vector<SkinItem> skinItems;
    std::vector<HatItem> hatItems;
    std::vector<PetItem> petItems;
    std::vector<EmojiItem> emojiItems;
    /// Authored; nothing reads them.
    std::vector<SkinItem> enemyItem;
    std::vector<EmojiItem> emojEnemyItems;
    /// `skinItems` and `petItems` by ascending price, equal prices in catalogue order; built
    /// when created. They point into the lists above, which never change size afterwards.
    std::vector<SkinItem*> skinSort;
    std::vector<PetItem*> petSort;
    /// The characters' first names, split from USER_DATA::Name when created.
    std::vector<std::string> nameArr;

    /// Frame rate, every item's key, the first skin owned, the sorted lists, the names, and a
    /// log line for each stored item id that is no position of its list.
    void Awake() override;

    void SetUpItemSkin();
    void SetUpItemHat();
    void SetUpItemPet();
    void SetUpItemEmoji();
    void GetNameArr();

    /// A name drawn uniformly from `nameArr` (names listed twice come up twice as often); empty
    /// when there are none.
    std::string GetRdName() const;
    /// The level-cleared reward: the cheapest currency-priced skin not bought, else the first
    /// emoji, hat, then cheapest currency-priced pet not bought; nullptr when none is left.
    IItem* GetItemReward();
    /// The trial slot of `category` when it holds 1 or more, else the id in use there; the
    /// last answer for a category outside the four.
    int GetIdItemShopCharacter(E_ITEM_CATEGORY category);
    /// Puts `id` in the trial slot of `category`.
    void SetIdItemShopCharacter(E_ITEM_CATEGORY category, int id);
    /// Empties every trial slot.
    void SetOffTrialItemShopCharacter();
    /// A skin drawn uniformly from those not bought; the first skin (always owned) when every
    /// skin is bought, so the answer is always a skin.
    SkinItem& GetRdSkinItemLock();

    /// The id in use in `category` if it is a position of its list, else that category's
    /// default (skin 0, or -1 for none): an old save or a hand edit cannot name a missing item.
    int UsedId(E_ITEM_CATEGORY category) const;
    /// The item of `category` at `id`, or nullptr when `id` is no position of its list.
    IItem* Item(E_ITEM_CATEGORY category, int id);
    /// How many items `category` holds (0 outside the four).
    int Count(E_ITEM_CATEGORY category) const;

    /// The display's refresh rate turned into the frame rate the game aims for: never below 60.
    static int TargetFrameRateFor(int refreshRate);

    int _idSkinItemTrial = -1;
    int _idSEmojiItemTrial = -1;
    int _idHatItemTrial = -1;
    int _idPetItemTrial = -1;
    int _temp = -1;

private:
    IItem* GetItemNoBoughtInList(E_ITEM_CATEGORY category);
    int* TrialSlot(E_ITEM_CATEGORY category);
    void ReportStoredIdsOutOfRange() const;
};

}  // namespace hideout
