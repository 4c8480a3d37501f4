#include "economy/SaveSchema.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

#include "economy/GLOBAL_DATA.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "platform/app/WindowPlacement.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAnalytics.h"

namespace hideout {

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

constexpr SaveSchema::Range kFlag{0, 1};
constexpr SaveSchema::Range kCount{0, stored::kMaxCount, false, true};

// A key the game writes only the listed values under.
constexpr SaveSchema::Range OneOf(std::span<const int32_t> values) {
    return {*std::ranges::min_element(values), *std::ranges::max_element(values), false, false,
            values};
}

struct FixedKey {
    std::string_view key;
    SaveSchema::Range range;
};

// Keys with one name each. The balance may be negative: the store has always taken it so.
// Reward progress passes 100 while the unlock is running and is reset afterwards; the game's
// own addition stops at its bound.
constexpr FixedKey kFixedKeys[] = {
    {stored::kBalanceKey, {kIntMin, stored::kMaxCount, false, true}},
    {USER_DATA::CurrentLevel, {stored::kFirstLevel, stored::kLastLevel}},
    {USER_DATA::ClearedLevel, {0, stored::kLastLevel}},
    {USER_DATA::UnlockReward, {0, stored::kMaxRewardProgress, false, true}},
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
    {settings::kTextSizeKey, OneOf(settings::kTextSizes)},
    {settings::kReducedMotionKey, kFlag},
    {settings::kColourBlindKey, kFlag},
    {settings::kMsaaKey, OneOf(settings::kMsaaSamples)},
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

SaveSchema::Reading SaveSchema::Read(std::string_view text, int32_t& value) {
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.size() > 1 && digits.front() == '0') || text == "-0")
        return Reading::Other;
    int32_t read = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), read);
    // Only digits are left, so the one way to fail is a number 32 bits cannot hold.
    if (problem == std::errc::result_out_of_range)
        return negative ? Reading::Below : Reading::Above;
    if (problem != std::errc() || end != text.data() + text.size()) return Reading::Other;
    value = read;
    return Reading::Value;
}

SaveSchema::Carry SaveSchema::Carried(std::string_view key, int32_t value) const {
    const std::optional<Range> range = RangeOf(key);
    if (!range) return {Carry::Kind::Unknown};
    if (range->local) return {Carry::Kind::Local};
    if (range->Holds(value)) return {Carry::Kind::Value, value};
    // The game plays a count past its maximum as the maximum; carrying that keeps the
    // player's coins, where leaving the key out would give back the starting balance.
    if (range->count && value > range->max) return {Carry::Kind::Clamped, range->max};
    return {Carry::Kind::Outside};
}

int32_t SaveSchema::Played(std::string_view key, int32_t value) const {
    const std::optional<Range> range = RangeOf(key);
    return range && range->count && value > range->max ? range->max : value;
}

std::optional<SaveSchema::Range> SaveSchema::RangeOf(std::string_view key) const {
    for (const FixedKey& fixed : kFixedKeys) {
        if (key == fixed.key) return fixed.range;
    }
    const int legacySkins = stored::kLegacySkins;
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
