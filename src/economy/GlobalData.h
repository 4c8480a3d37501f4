#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// App-wide flags, read from the preference store on every get and written on every set.
/// Each is stored as 1 or 0, and only 1 reads as true.
class GlobalData : public Component {
public:
    /// "Global_Data_IsAdmin", default false.
    bool IsAdmin() const;
    /// Stores 1 or 0.
    void SetIsAdmin(bool value);
    /// "Global_Data_IsFirstOpen", default false.
    bool IsFirstOpen() const;
    /// Stores 1 or 0.
    void SetIsFirstOpen(bool value);
    /// Whether sound effects and music play ("Global_Data_IsSoundOn", default true).
    bool IsSoundOn() const;
    /// Stores 1 or 0.
    void SetIsSoundOn(bool value);
    /// "Global_Data_IsVibrate", default true.
    bool IsVibrate() const;
    /// Stores 1 or 0.
    void SetIsVibrate(bool value);
    /// Whether the reminders have been scheduled ("Global_Data_IsSetupNotification",
    /// default false).
    bool IsSetupNotification() const;
    /// Stores 1 or 0.
    void SetIsSetupNotification(bool value);
};

}  // namespace hideout
