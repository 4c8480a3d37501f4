#include "economy/SaveSchema.h"

#include <charconv>
#include <limits>

#include "economy/GLOBAL_DATA.h"
#include "economy/Settings.h"
#include "economy/StaticVariables.h"
#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "economy/UserData.h"
#include "platform/app/WindowPlacement.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAnalytics.h"

namespace hideout {

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

constexpr SaveSchema::Range kFlag{0, 1};
constexpr SaveSchema::Range kCount{0, kIntMax};

struct FixedKey {
    std::string_view key;
    SaveSchema::Range range;
};

// Keys with one name each. The balance may be negative: the store has always taken it so.
// Reward progress passes 100 while the unlock is running and is reset afterwards, so any
// realistic run of wins without an unlock fits under the bound.
constexpr FixedKey kFixedKeys[] = {
    {stored::kBalanceKey, {kIntMin, kIntMax}},
    {USER_DATA::CurrentLevel, {UserData::kFirstLevel, UserData::kLastLevel}},
    {USER_DATA::ClearedLevel, {0, UserData::kLastLevel}},
    {USER_DATA::UnlockReward, {0, 100000}},
    {USER_DATA::FirstPlay, kFlag},
    {USER_DATA::TimeSawAds, kCount},
    {USER_DATA::TimeBlade, kCount},
    {USER_DATA::TimeSuggestJumpHead, kCount},
    {USER_DATA::NumberRewardAds, kCount},
    {USER_DATA::NumberRewardIS, kCount},
    {USER_DATA::Tuto1, kFlag},
    {USER_DATA::Tuto2, kFlag},
    {USER_DATA::TutoTriangle, kFlag},
    {USER_DATA::HalloweenMode, kFlag},
    {GLOBAL_DATA::isAdmin, kFlag},
    {GLOBAL_DATA::isFirstOpen, kFlag},
    {GLOBAL_DATA::isSoundOn, kFlag},
    {GLOBAL_DATA::isVibrate, kFlag},
    {GLOBAL_DATA::isSetupNotification, kFlag},
    {stored::kMuteKey, kFlag},
    {"GetBonusLevel1", kFlag},
    {"Level", kCount},
    {stored::kSharePlayStatisticsKey, kFlag},
    {settings::kMusicKey, kFlag},
    {settings::kTextSizeKey, {100, 150}},
    {settings::kReducedMotionKey, kFlag},
    {settings::kColourBlindKey, kFlag},
    {settings::kMsaaKey, {0, 8}},
    {settings::kRenderScaleKey, {25, 100}},
    {LocalAnalytics::kInstanceIdHighKey, {kIntMin, kIntMax, true}},
    {LocalAnalytics::kInstanceIdLowKey, {kIntMin, kIntMax, true}},
    // The ad service's own count of this install's rounds: it paces the ads on this machine.
    {LocalAds::kCompletedPlaysKey, {0, kIntMax, true}},
    // The window as the last run left it.
    {WindowPlacement::kX, {-WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset}},
    {WindowPlacement::kY, {-WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset}},
    {WindowPlacement::kWidth, {WindowPlacement::kMinSize, WindowPlacement::kMaxSize}},
    {WindowPlacement::kHeight, {WindowPlacement::kMinSize, WindowPlacement::kMaxSize}},
    {WindowPlacement::kFullscreen, kFlag},
};

// Item kinds in the order of SaveSchema::ItemCounts, with their used-item keys.
struct ItemKind {
    std::string_view keyPrefix;
    std::string_view usedKey;
    // Hats, pets and emojis may be in use as none (-1); a skin is always worn.
    int32_t noneInUse;
};

constexpr ItemKind kItemKinds[] = {
    {"SkinItem", USER_DATA::UsedSkin, 0},
    {"HatItem", USER_DATA::UsedHat, -1},
    {"PetItem", USER_DATA::UsedPet, -1},
    {"EmojiItem", USER_DATA::UsedEmoji, -1},
};

// A decimal id as the game writes it: digits only, no sign, no leading zero; -1 when `text`
// is not one.
int ReadId(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return -1;
    int id = -1;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (problem != std::errc() || end != text.data() + text.size() || id < 0) return -1;
    return id;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

SaveSchema::SaveSchema(ItemCounts items) : _items(items) {}

std::optional<SaveSchema::Range> SaveSchema::RangeOf(std::string_view key) const {
    for (const FixedKey& fixed : kFixedKeys) {
        if (key == fixed.key) return fixed.range;
    }
    const int legacySkins = static_cast<int>(StaticVariables::requiredTokensToUnlock.size());
    if (key == "Skin") return Range{0, legacySkins - 1};
    if (constexpr std::string_view suffix = "Unlocked";
        StartsWith(key, "Skin") && key.size() > suffix.size() &&
        key.substr(key.size() - suffix.size()) == suffix) {
        const int index = ReadId(key.substr(4, key.size() - 4 - suffix.size()));
        if (index >= 0 && index < legacySkins) return kFlag;
        return std::nullopt;
    }
    return ItemRange(key);
}

std::optional<SaveSchema::Range> SaveSchema::ItemRange(std::string_view key) const {
    const bool counter = StartsWith(key, USER_DATA::NumberVideoADS);
    const std::string_view itemKey = counter ? key.substr(USER_DATA::NumberVideoADS.size()) : key;
    for (std::size_t kind = 0; kind < std::size(kItemKinds); ++kind) {
        const ItemKind& item = kItemKinds[kind];
        const int count = _items[kind];
        if (!counter && key == item.usedKey) return Range{item.noneInUse, count - 1};
        if (!StartsWith(itemKey, item.keyPrefix)) continue;
        const int id = ReadId(itemKey.substr(item.keyPrefix.size()));
        if (id < 0 || id >= count) return std::nullopt;
        // Ownership: 0 none, 1 unlocked, 2 bought.
        return counter ? kCount : Range{0, 2};
    }
    return std::nullopt;
}

}  // namespace hideout
