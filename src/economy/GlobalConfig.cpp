/*
 * Holds the run's item catalogue and answers which item is worn, on trial, still unbought or next
 * as a reward. Awake prepares it once: it sets the frame rate, sets up each item, builds the
 * price-sorted lists of skins and pets, splits the names and warns of stored ids the catalogue
 * lacks. The lookups rely on that order, since the sorted lists and the names are empty before it.
 * Bought marks and worn ids live in the saved values, while trials live in one slot per category
 * here and are lost with the object.
 */
#include "economy/GlobalConfig.h"

#include <algorithm>
#include <string_view>

#include "economy/USER_DATA.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hideout {

namespace {
constexpr int kMinimumFrameRate = 60;
constexpr E_ITEM_CATEGORY kCategories[] = {E_ITEM_CATEGORY::SKIN, E_ITEM_CATEGORY::HAT,
                                           E_ITEM_CATEGORY::PET, E_ITEM_CATEGORY::EMOJI};

const char* CategoryName(E_ITEM_CATEGORY category) {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return "skin";
        case E_ITEM_CATEGORY::HAT:
            return "hat";
        case E_ITEM_CATEGORY::PET:
            return "pet";
        case E_ITEM_CATEGORY::EMOJI:
            return "emoji";
    }
    return "item";
}

// Sorts pointers and leaves the items in place, because an item's index is its id. The sort is
// stable, so equal prices keep catalogue order: prices 300, 100, 100 give items 1, 2, 0. The
// pointers hold only while the source vector is neither resized nor moved.
template <class T>
std::vector<T*> ByPrice(std::vector<T>& items) {
    std::vector<T*> sorted;
    sorted.reserve(items.size());
    for (T& item : items) sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const T* a, const T* b) { return a->price < b->price; });
    return sorted;
}

// Takes a list of items or a list of pointers to them and returns the first unbought one in list
// order, or null. With currencyOnly, items got in another way are passed over.
template <class List>
IItem* FirstNotBought(List& list, bool currencyOnly) {
    for (auto& entry : list) {
        // Returns a reference in both cases, so no item is copied and the address handed out below
        // is that of the catalogue's own item.
        IItem& item = [&]() -> IItem& {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(entry)>>) {
                return *entry;
            } else {
                return entry;
            }
        }();
        if (item.IsBought()) continue;
        if (currencyOnly && item.type != E_ITEM_BUY::CURRENCY) continue;
        return &item;
    }
    return nullptr;
}

// Null for an id outside the list, so -1 for "none" can be passed in unchecked.
template <class T>
IItem* At(std::vector<T>& list, int id) {
    if (id < 0 || id >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(id)];
}
}  // namespace

int GlobalConfig::TargetFrameRateFor(int refreshRate) {
    // A floor, not a cap: a 144 Hz screen gives 144, while 30, or 0 for an unknown rate, gives 60.
    return refreshRate < kMinimumFrameRate ? kMinimumFrameRate : refreshRate;
}

void GlobalConfig::Awake() {
    // Must come first: the base decides whether this copy stays, and the check below reads that
    // decision.
    KX_PersistentSingleton<GlobalConfig>::Awake();
    // The copy a later scene brings is on its way out: the run's catalogue is already set up.
    if (gameObject().IsDestroyPending()) return;
    Application::SetTargetFrameRate(TargetFrameRateFor(Application::refreshRate()));
    Application::SetVSyncCount(0);
    SetUpItemSkin();
    SetUpItemHat();
    SetUpItemPet();
    SetUpItemEmoji();
    GetNameArr();
    ReportStoredIdsOutOfRange();
}

void GlobalConfig::SetUpItemSkin() {
    for (SkinItem& item : skinItems) item.Setup();
    // At every start, so a store that lost the default skin's mark heals itself; a mark
    // already there is not written again, so a start writes nothing it need not.
    if (!skinItems.empty() && !skinItems.front().IsBought()) skinItems.front().SetBought();
    // Sorted after the items are set up. It holds pointers into skinItems, so that vector must
    // keep its size from here on.
    skinSort = ByPrice(skinItems);
}

void GlobalConfig::SetUpItemHat() {
    for (HatItem& item : hatItems) item.Setup();
}

void GlobalConfig::SetUpItemPet() {
    for (PetItem& item : petItems) item.Setup();
    petSort = ByPrice(petItems);
}

void GlobalConfig::SetUpItemEmoji() {
    for (EmojiItem& item : emojiItems) item.Setup();
}

void GlobalConfig::GetNameArr() {
    // Emptied first, so a second call does not list each name twice.
    nameArr.clear();
    std::string_view rest = USER_DATA::Name;
    for (;;) {
        const size_t comma = rest.find(',');
        nameArr.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

// Draws from the names GetNameArr filled, and gives an empty string before that.
std::string GlobalConfig::GetRdName() const {
    if (nameArr.empty()) return std::string();
    return nameArr[static_cast<size_t>(Random::Range(0, static_cast<int>(nameArr.size())))];
}

// Skins and pets are offered cheapest first and only when sold for currency; hats and emojis come
// in catalogue order, however they are got.
IItem* GlobalConfig::GetItemNoBoughtInList(E_ITEM_CATEGORY category) {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return FirstNotBought(skinSort, true);
        case E_ITEM_CATEGORY::HAT:
            return FirstNotBought(hatItems, false);
        case E_ITEM_CATEGORY::PET:
            return FirstNotBought(petSort, true);
        case E_ITEM_CATEGORY::EMOJI:
            return FirstNotBought(emojiItems, false);
    }
    return nullptr;
}

// Tries the categories in this order and moves on only when one has nothing left to offer, so a
// hat comes up once no skin or emoji remains. Null when all four are used up.
IItem* GlobalConfig::GetItemReward() {
    for (E_ITEM_CATEGORY category : {E_ITEM_CATEGORY::SKIN, E_ITEM_CATEGORY::EMOJI,
                                     E_ITEM_CATEGORY::HAT, E_ITEM_CATEGORY::PET}) {
        if (IItem* item = GetItemNoBoughtInList(category)) return item;
    }
    return nullptr;
}

// Gives the address of the category's slot, so the getter and the setter share one mapping. Null
// for a value outside the enum.
int* GlobalConfig::TrialSlot(E_ITEM_CATEGORY category) {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return &_idSkinItemTrial;
        case E_ITEM_CATEGORY::HAT:
            return &_idHatItemTrial;
        case E_ITEM_CATEGORY::PET:
            return &_idPetItemTrial;
        case E_ITEM_CATEGORY::EMOJI:
            return &_idSEmojiItemTrial;
    }
    return nullptr;
}

// The id to show: a trial if there is one, otherwise the item in use. A slot of 3 gives 3, while 0
// or -1 falls back to the id in use.
int GlobalConfig::GetIdItemShopCharacter(E_ITEM_CATEGORY category) {
    const int* slot = TrialSlot(category);
    if (!slot) return _temp;
    // 0 in a slot counts as no trial: the first item is never tried, it is the default.
    if (*slot >= 1) {
        _temp = *slot;
    } else {
        // The id in use is asked through the category's first item; a category without items has
        // none to ask and takes the default.
        IItem* first = Item(category, 0);
        _temp = first ? first->GetIDUsing() : IItem::DefaultUsedId(category);
    }
    return _temp;
}

void GlobalConfig::SetIdItemShopCharacter(E_ITEM_CATEGORY category, int id) {
    if (int* slot = TrialSlot(category)) *slot = id;
}

void GlobalConfig::SetOffTrialItemShopCharacter() {
    // -1 is below the 1 a trial needs, so each category shows its item in use again.
    _idSkinItemTrial = _idSEmojiItemTrial = _idHatItemTrial = _idPetItemTrial = -1;
}

// The catalogue must have at least one skin. When every skin is bought, the first one is returned,
// so a caller cannot take the result as unbought without checking.
SkinItem& GlobalConfig::GetRdSkinItemLock() {
    std::vector<SkinItem*> notBought;
    for (SkinItem& item : skinItems) {
        if (!item.IsBought()) notBought.push_back(&item);
    }
    if (notBought.empty()) return skinItems.front();
    return *notBought[static_cast<size_t>(Random::Range(0, static_cast<int>(notBought.size())))];
}

IItem* GlobalConfig::Item(E_ITEM_CATEGORY category, int id) {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return At(skinItems, id);
        case E_ITEM_CATEGORY::HAT:
            return At(hatItems, id);
        case E_ITEM_CATEGORY::PET:
            return At(petItems, id);
        case E_ITEM_CATEGORY::EMOJI:
            return At(emojiItems, id);
    }
    return nullptr;
}

int GlobalConfig::Count(E_ITEM_CATEGORY category) const {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return static_cast<int>(skinItems.size());
        case E_ITEM_CATEGORY::HAT:
            return static_cast<int>(hatItems.size());
        case E_ITEM_CATEGORY::PET:
            return static_cast<int>(petItems.size());
        case E_ITEM_CATEGORY::EMOJI:
            return static_cast<int>(emojiItems.size());
    }
    return 0;
}

// Checks the stored id against the present catalogue without changing the store. With 5 hats, a
// stored 4 is returned as it is, and a stored 7 gives the category's default.
int GlobalConfig::UsedId(E_ITEM_CATEGORY category) const {
    const std::string_view key = IItem::UsedKey(category);
    const int fallback = IItem::DefaultUsedId(category);
    if (key.empty()) return -1;
    const int id = PlayerPrefs::GetInt(key, fallback);
    // -1 is "none" for the categories that may have none.
    if (id == fallback || (id >= 0 && id < Count(category))) return id;
    return fallback;
}

void GlobalConfig::ReportStoredIdsOutOfRange() const {
    for (E_ITEM_CATEGORY category : kCategories) {
        const std::string_view key = IItem::UsedKey(category);
        // A category with nothing stored is on its default by right and needs no warning.
        if (!PlayerPrefs::HasKey(key)) continue;
        const int stored = PlayerPrefs::GetInt(key, 0);
        // UsedId returns a valid id unchanged, so a difference means the stored one was refused.
        if (UsedId(category) == stored) continue;
        // The stored value is left as it is: a later catalogue may hold that item again.
        Debug::LogWarning(std::string("saved ")
                              .append(CategoryName(category))
                              .append(" id ")
                              .append(std::to_string(stored))
                              .append(" under ")
                              .append(key)
                              .append(" is no item of the catalogue (")
                              .append(std::to_string(Count(category)))
                              .append(" ")
                              .append(CategoryName(category))
                              .append("s); using the default"));
    }
}

}  // namespace hideout
