/*
 * Answers an item's ownership, video count and use from the preference store on each call; the
 * object itself keeps just the key that Setup forms. A stored mark outranks the level requirement,
 * which decides only while the mark is 0.
 */
#include "economy/IItem.h"

#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hideout {

namespace {
constexpr int kUnlockedMark = 1;
constexpr int kBoughtMark = 2;
}  // namespace

std::string IItem::PriceText() const {
    // A tag reading 0 looks like a price nobody set.
    return price > 0 ? std::to_string(price) : std::string("FREE");
}

// The key is a snapshot of the id: changing `id` later leaves the old key until Setup runs again.
void IItem::Setup() {
    _itemTypeString = std::string(_kindName).append(std::to_string(id));
}

int IItem::Mark() const {
    return PlayerPrefs::GetInt(_itemTypeString, 0);
}

std::string IItem::CounterKey() const {
    return std::string(USER_DATA::NumberVideoADS).append(_itemTypeString);
}

bool IItem::IsLock() const {
    const int mark = Mark();
    if (mark == kBoughtMark || mark == kUnlockedMark) return false;
    // A mark the game never writes (a hand edit) reads as locked and unlocked at once.
    if (mark != 0) return true;
    // With `require` 5, the item is locked at cleared level 4 and open at 5.
    return require > stored::ClearedLevel();
}

bool IItem::IsUnlock() const {
    const int mark = Mark();
    // Bought is a state of its own: such an item is neither locked nor unlocked, so Buy also
    // refuses it.
    if (mark == kBoughtMark) return false;
    if (mark != 0) return true;
    return stored::ClearedLevel() >= require;
}

bool IItem::IsBought() const {
    return Mark() == kBoughtMark;
}

E_ITEM_TYPE IItem::GetItemType() {
    // Bought is tested first, because IsUnlock is false for a bought item and it would come out as
    // LOCK.
    if (IsBought()) return E_ITEM_TYPE::BOUGHT;
    return IsUnlock() ? E_ITEM_TYPE::UNLOCK : E_ITEM_TYPE::LOCK;
}

void IItem::Buy(const std::function<void(bool)>& callback) {
    // Strictly below: a purchase that would empty the purse is refused.
    const bool affordable = IsUnlock() && price < stored::Balance();
    // Calling an empty std::function throws, hence the test. At a balance of 100, a price of 99
    // passes and 100 does not.
    if (callback) callback(affordable);
}

void IItem::SetUnlock() {
    PlayerPrefs::SetInt(_itemTypeString, kUnlockedMark);
}

void IItem::SetBought() {
    PlayerPrefs::SetInt(_itemTypeString, kBoughtMark);
}

void IItem::SetSawNumberADS() {
    stored::AddToCount(CounterKey(), 1);
}

int IItem::GetNumberSawADS() const {
    return PlayerPrefs::GetInt(CounterKey(), 0);
}

std::string_view IItem::UsedKey(E_ITEM_CATEGORY category) {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return USER_DATA::UsedSkin;
        case E_ITEM_CATEGORY::HAT:
            return USER_DATA::UsedHat;
        case E_ITEM_CATEGORY::PET:
            return USER_DATA::UsedPet;
        case E_ITEM_CATEGORY::EMOJI:
            return USER_DATA::UsedEmoji;
    }
    // Reached for a value outside the enumerators; the empty key makes SetUsing store nothing and
    // GetIDUsing return -1.
    return {};
}

int IItem::DefaultUsedId(E_ITEM_CATEGORY category) {
    return category == E_ITEM_CATEGORY::SKIN ? 0 : -1;
}

void IItem::SetUsing() {
    const std::string_view key = UsedKey(category);
    if (!key.empty()) PlayerPrefs::SetInt(key, id);
}

int IItem::GetIDUsing() const {
    const std::string_view key = UsedKey(category);
    if (key.empty()) return -1;
    return PlayerPrefs::GetInt(key, DefaultUsedId(category));
}

}  // namespace hideout
