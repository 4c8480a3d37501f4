#include "economy/StoredValues.h"

#include "economy/USER_DATA.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hideout::stored {

namespace {
// The balance lives under "Token"; USER_DATA::Currency is not its key, and nothing may ever
// be stored there.
constexpr int kFirstLevel = 1;
}  // namespace

int Balance() {
    return PlayerPrefs::GetInt(kBalanceKey, kDefaultBalance);
}
void SetBalance(int value) {
    PlayerPrefs::SetInt(kBalanceKey, value);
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
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void WriteFlag(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace hideout::stored
