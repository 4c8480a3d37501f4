#pragma once

#include <functional>
#include <memory>
#include <string>

#include "economy/ItemLook.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Image.h"

namespace hideout {

/// An item's state as the shop and the reward panel show it. OPEN is never reported.
enum class E_ITEM_TYPE : int32_t { LOCK = 0, OPEN = 1, BOUGHT = 2, UNLOCK = 3 };
/// How an item is paid for.
enum class E_ITEM_BUY : int32_t { CURRENCY = 0, VIDEO = 1 };
/// The four catalogue lists; an item's category must be the list that holds it.
enum class E_ITEM_CATEGORY : int32_t { SKIN = 0, HAT = 1, PET = 2, EMOJI = 3 };

/// One cosmetic item: its catalogue data and the operations on its saved state. The state
/// lives in the preference store only, under keys formed from the kind's class name and the
/// id, so every copy of a record reads and writes the same values.
/// @warning Every operation but Setup needs the item key, so Setup must have run first.
class IItem {
public:
    virtual ~IItem() = default;

    /// Position in its catalogue list, from 0. Default 0.
    int id = 0;
    /// Price in currency; also the sort key of the skin and pet lists. Default 0.
    int price = 0;
    /// Cleared levels from which the item counts as unlocked. Default 0.
    int require = 0;
    /// Default CURRENCY.
    E_ITEM_BUY type = E_ITEM_BUY::CURRENCY;
    /// Default SKIN.
    E_ITEM_CATEGORY category = E_ITEM_CATEGORY::SKIN;
    /// Rewarded videos that obtain a VIDEO item. Default 2.
    int numberAds = 2;
    /// The shop cell's icon and the picture of an unlocked reward; painted from `look`.
    Sprite preview;
    /// The picture of the reward on offer on the level-cleared panel.
    Sprite previewWin;
    /// The grey icon; nothing reads it.
    Sprite previewNoColor;
    /// Our figures are built from primitives, so no item carries a mesh of its own: `look`
    /// says what to build. Default none.
    std::shared_ptr<Mesh> mesh;
    /// A skin's body material (colour and pattern); none for the other kinds.
    std::shared_ptr<Material> material;
    /// The description; nothing reads it.
    std::string des;
    /// What the renderer and the icon painter draw for this item.
    ItemLook look;

    /// Forms the item key from the kind's class name and `id`.
    void Setup();
    /// The item key ("SkinItem3"); empty before Setup.
    const std::string& itemKey() const { return _itemTypeString; }
    /// The kind's class name ("SkinItem", "HatItem", "PetItem", "EmojiItem").
    const char* kindName() const { return _kindName; }

    /// BOUGHT, else UNLOCK when IsUnlock, else LOCK.
    virtual E_ITEM_TYPE GetItemType();
    /// Calls `callback` once with whether the item is unlocked and `price` is strictly below
    /// the balance; changes nothing.
    virtual void Buy(const std::function<void(bool)>& callback);

    /// What its price tag says: the price, or FREE for an item that costs nothing.
    std::string PriceText() const;

    bool IsLock() const;
    bool IsUnlock() const;
    bool IsBought() const;
    bool IsBuyByVideo() const { return type == E_ITEM_BUY::VIDEO; }
    /// Stores 1 (unlocked) under the item key.
    void SetUnlock();
    /// Stores 2 (bought) under the item key.
    void SetBought();
    /// Counts one more watched video towards the item.
    void SetSawNumberADS();
    /// Videos watched towards the item, 0 when none.
    int GetNumberSawADS() const;
    /// Puts the item in use in its category; nothing for a category outside the four.
    void SetUsing();
    /// The id in use in the item's whole category (missing: 0 for skins, -1 otherwise); -1
    /// for a category outside the four.
    int GetIDUsing() const;

    /// The used-item key of `category`, empty outside the four.
    static std::string_view UsedKey(E_ITEM_CATEGORY category);
    /// The id used when nothing valid is stored: 0 for skins, -1 (none) for the others.
    static int DefaultUsedId(E_ITEM_CATEGORY category);

protected:
    explicit IItem(const char* kindName) : _kindName(kindName) {}
    IItem(const IItem&) = default;
    IItem& operator=(const IItem&) = default;

private:
    /// The ownership mark under the item key, 0 when missing.
    int Mark() const;
    std::string CounterKey() const;

    const char* _kindName;
    std::string _itemTypeString;
};

}  // namespace hideout
