#pragma once

#include <string_view>

namespace hideout {

/// Storage keys of the app-wide flags of GlobalData.
class GLOBAL_DATA {
public:
    GLOBAL_DATA() = delete;

    /// Key of GlobalData::IsAdmin.
    static constexpr std::string_view isAdmin = "Global_Data_IsAdmin";
    /// Key of GlobalData::IsFirstOpen.
    static constexpr std::string_view isFirstOpen = "Global_Data_IsFirstOpen";
    /// Key of GlobalData::IsSoundOn.
    static constexpr std::string_view isSoundOn = "Global_Data_IsSoundOn";
    /// Key of GlobalData::IsVibrate.
    static constexpr std::string_view isVibrate = "Global_Data_IsVibrate";
    /// Key of GlobalData::IsSetupNotification.
    static constexpr std::string_view isSetupNotification = "Global_Data_IsSetupNotification";
};

}  // namespace hideout
