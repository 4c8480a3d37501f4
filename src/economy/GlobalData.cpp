/*
 * Maps each app-wide flag to one preference key through the stored helpers and keeps no copy in
 * the object, so every instance sees the same values. The default passed to each read decides what
 * a missing key means.
 */
#include "economy/GlobalData.h"

#include "economy/GLOBAL_DATA.h"
#include "economy/StoredValues.h"

namespace hideout {

bool GlobalData::IsAdmin() const {
    return stored::ReadFlag(GLOBAL_DATA::isAdmin, false);
}
void GlobalData::SetIsAdmin(bool value) {
    stored::WriteFlag(GLOBAL_DATA::isAdmin, value);
}

bool GlobalData::IsFirstOpen() const {
    return stored::ReadFlag(GLOBAL_DATA::isFirstOpen, false);
}
void GlobalData::SetIsFirstOpen(bool value) {
    stored::WriteFlag(GLOBAL_DATA::isFirstOpen, value);
}

// Sound defaults to on: a fresh install plays it, while a stored 0 (or anything but 1)
// switches it off.
bool GlobalData::IsSoundOn() const {
    return stored::ReadFlag(GLOBAL_DATA::isSoundOn, true);
}
void GlobalData::SetIsSoundOn(bool value) {
    stored::WriteFlag(GLOBAL_DATA::isSoundOn, value);
}

// On by default like sound, so a missing key counts as true and turning vibration off takes a
// stored 0.
bool GlobalData::IsVibrate() const {
    return stored::ReadFlag(GLOBAL_DATA::isVibrate, true);
}
void GlobalData::SetIsVibrate(bool value) {
    stored::WriteFlag(GLOBAL_DATA::isVibrate, value);
}

bool GlobalData::IsSetupNotification() const {
    return stored::ReadFlag(GLOBAL_DATA::isSetupNotification, false);
}
void GlobalData::SetIsSetupNotification(bool value) {
    stored::WriteFlag(GLOBAL_DATA::isSetupNotification, value);
}

}  // namespace hideout
