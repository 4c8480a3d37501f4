/*
 * Reads and writes single stored values through PlayerPrefs, supplying a default for a missing
 * key. Counts change by read, SaturatingAdd and write, while the plain setters store what they are
 * given.
 */
#include "economy/StoredValues.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/USER_DATA.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hideout::stored {

// The balance lives under "Token"; USER_DATA::Currency is not its key, and nothing may ever
// be stored there.

int SaturatingAdd(int value, int change, int min, int max) {
    // In 64 bits, where the sum of two 32-bit values cannot overflow.
    const int64_t sum = static_cast<int64_t>(value) + change;
    // With a most of 999999999, 999999990 plus 25 gives 999999999.
    return static_cast<int>(std::clamp<int64_t>(sum, min, max));
}

int Balance() {
    // Only the result is capped; the stored number stays as it is until the next write.
    return std::min(PlayerPrefs::GetInt(kBalanceKey, kDefaultBalance), kMaxCount);
}
void SetBalance(int value) {
    PlayerPrefs::SetInt(kBalanceKey, value);
}
int AddToBalance(int change) {
    // Starts from the capped balance, so spending 10 from an oversized one leaves 999999989.
    const int balance =
        SaturatingAdd(Balance(), change, std::numeric_limits<int32_t>::min(), kMaxCount);
    SetBalance(balance);
    return balance;
}

void AddToCount(std::string_view key, int change, int max) {
    // The floor is 0, unlike the balance's: 3 with a change of -5 stores 0.
    PlayerPrefs::SetInt(key, SaturatingAdd(PlayerPrefs::GetInt(key, 0), change, 0, max));
}

int CurrentLevel() {
    return PlayerPrefs::GetInt(USER_DATA::CurrentLevel, kFirstLevel);
}
void SetCurrentLevel(int value) {
    PlayerPrefs::SetInt(USER_DATA::CurrentLevel, value);
}

int ClearedLevel() {
    return PlayerPrefs::GetInt(USER_DATA::ClearedLevel, 0);
}
void SetClearedLevel(int value) {
    PlayerPrefs::SetInt(USER_DATA::ClearedLevel, value);
}

bool SharePlayStatistics() {
    return ReadFlag(kSharePlayStatisticsKey, true);
}
void SetSharePlayStatistics(bool value) {
    WriteFlag(kSharePlayStatisticsKey, value);
}

bool ReadFlag(std::string_view key, bool defaultValue) {
    // The default is turned into 1 or 0 first, so it passes the same test as a stored value.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void WriteFlag(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace hideout::stored
