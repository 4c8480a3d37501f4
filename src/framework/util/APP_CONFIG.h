#pragma once

#include <string>

#include "platform/app/AppSettings.h"

namespace hideout {

/// The app's outside addresses. "{0}" in a store link stands for the app's id there.
struct APP_CONFIG {
    /// The app's page in the iOS store; "{0}" is the store's app id.
    static inline const std::string IOS_STORE =
        std::string(AppSettings::kIosStoreHost) + "/app/id{0}";
    /// The app's page in the Android store; "{0}" is the package identifier.
    static inline const std::string ANDROID_STORE =
        std::string(AppSettings::kAndroidStoreHost) + "/store/apps/details?id={0}";
    static inline const std::string PolycyLink = AppSettings::kPrivacyPolicyUrl;
    static inline const std::string SupportEmail = AppSettings::kSupportAddress;
};

}  // namespace hideout
