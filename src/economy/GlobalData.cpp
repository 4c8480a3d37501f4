#include "economy/GlobalData.h"

#include <string_view>

#include "economy/GLOBAL_DATA.h"
#include "platform/prefs/PlayerPrefs.h"

namespace hideout {

namespace {

// Only an exact 1 is true. A flag whose default is true is read with 1 as the default, so a
// fresh install plays sound, while a stored 0 (or anything but 1) switches it off.
bool ReadFlag(std::string_view key, bool defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void WriteFlag(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace

bool GlobalData::IsAdmin() const {
    return ReadFlag(GLOBAL_DATA::isAdmin, false);
}
void GlobalData::SetIsAdmin(bool value) {
    WriteFlag(GLOBAL_DATA::isAdmin, value);
}

bool GlobalData::IsFirstOpen() const {
    return ReadFlag(GLOBAL_DATA::isFirstOpen, false);
}
void GlobalData::SetIsFirstOpen(bool value) {
    WriteFlag(GLOBAL_DATA::isFirstOpen, value);
}

bool GlobalData::IsSoundOn() const {
    return ReadFlag(GLOBAL_DATA::isSoundOn, true);
}
void GlobalData::SetIsSoundOn(bool value) {
    WriteFlag(GLOBAL_DATA::isSoundOn, value);
}

bool GlobalData::IsVibrate() const {
    return ReadFlag(GLOBAL_DATA::isVibrate, true);
}
void GlobalData::SetIsVibrate(bool value) {
    WriteFlag(GLOBAL_DATA::isVibrate, value);
}

bool GlobalData::IsSetupNotification() const {
    return ReadFlag(GLOBAL_DATA::isSetupNotification, false);
}
void GlobalData::SetIsSetupNotification(bool value) {
    WriteFlag(GLOBAL_DATA::isSetupNotification, value);
}

}  // namespace hideout
