#include "economy/UserData.h"

#include <algorithm>

#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hideout {

// No caching anywhere below: a value another part of the game writes straight to the store
// must be what the next get returns.

int UserData::Currency() const {
    return stored::Balance();
}
void UserData::SetCurrency(int value) {
    stored::SetBalance(value);
}

int UserData::ClampLevel(int level) {
    return std::clamp(level, kFirstLevel, kLastLevel);
}

int UserData::CurrentLevel() const {
    return ClampLevel(stored::CurrentLevel());
}
void UserData::SetCurrentLevel(int value) {
    stored::SetCurrentLevel(value);
}

// The one inverted flag: a fresh install has no "FirstPlay", and the key only ever gets a 1
// once a round has been started, so 0 (or nothing) means the first play is still to come.
bool UserData::IsFirstPlay() const {
    return PlayerPrefs::GetInt(USER_DATA::FirstPlay, 0) == 0;
}
void UserData::SetIsFirstPlay(bool value) {
    PlayerPrefs::SetInt(USER_DATA::FirstPlay, value ? 0 : 1);
}

int UserData::ClearedLevel() const {
    return stored::ClearedLevel();
}
void UserData::SetClearedLevel(int value) {
    stored::SetClearedLevel(value);
}

int UserData::UnlockReward() const {
    return PlayerPrefs::GetInt(USER_DATA::UnlockReward, 0);
}
void UserData::SetUnlockReward(int value) {
    PlayerPrefs::SetInt(USER_DATA::UnlockReward, value);
}

int UserData::TimeSawReward() const {
    return PlayerPrefs::GetInt(USER_DATA::TimeSawAds, 0);
}
void UserData::SetTimeSawReward(int value) {
    PlayerPrefs::SetInt(USER_DATA::TimeSawAds, value);
}

int UserData::TimeBlade() const {
    return PlayerPrefs::GetInt(USER_DATA::TimeBlade, 2);
}
void UserData::SetTimeBlade(int value) {
    PlayerPrefs::SetInt(USER_DATA::TimeBlade, value);
}

int UserData::TimeSuggestJumpHead() const {
    return PlayerPrefs::GetInt(USER_DATA::TimeSuggestJumpHead, 2);
}
void UserData::SetTimeSuggestJumpHead(int value) {
    PlayerPrefs::SetInt(USER_DATA::TimeSuggestJumpHead, value);
}

bool UserData::Tuto1() const {
    return stored::ReadFlag(USER_DATA::Tuto1, false);
}
void UserData::SetTuto1(bool value) {
    stored::WriteFlag(USER_DATA::Tuto1, value);
}

bool UserData::Tuto2() const {
    return stored::ReadFlag(USER_DATA::Tuto2, false);
}
void UserData::SetTuto2(bool value) {
    stored::WriteFlag(USER_DATA::Tuto2, value);
}

bool UserData::TutoTriangle() const {
    return stored::ReadFlag(USER_DATA::TutoTriangle, false);
}
void UserData::SetTutoTriangle(bool value) {
    stored::WriteFlag(USER_DATA::TutoTriangle, value);
}

bool UserData::IsHalloweenMode() const {
    return stored::ReadFlag(USER_DATA::HalloweenMode, false);
}
void UserData::SetIsHalloweenMode(bool value) {
    stored::WriteFlag(USER_DATA::HalloweenMode, value);
}

int UserData::NumberRewardAds() const {
    return PlayerPrefs::GetInt(USER_DATA::NumberRewardAds, 0);
}
void UserData::SetNumberRewardAds(int value) {
    PlayerPrefs::SetInt(USER_DATA::NumberRewardAds, value);
}

int UserData::NumberRewardIS() const {
    return PlayerPrefs::GetInt(USER_DATA::NumberRewardIS, 0);
}
void UserData::SetNumberRewardIS(int value) {
    PlayerPrefs::SetInt(USER_DATA::NumberRewardIS, value);
}

}  // namespace hideout
