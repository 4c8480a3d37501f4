#pragma once

// The app's identity and its outside addresses, in one place so a release can change them
// without touching code that uses them.

#ifndef HIDEOUT_VERSION
#define HIDEOUT_VERSION "0.0.0"
#endif

namespace hideout::AppSettings {

inline constexpr const char* kProductName = "Hideout";
inline constexpr const char* kVersion = HIDEOUT_VERSION;
inline constexpr const char* kIdentifier = "game.hideout.app";
/// Folder name under the user's data and cache directories.
inline constexpr const char* kDataFolder = "hideout";

inline constexpr const char* kStoreUrl = "https://hideout.example.com/store";
/// The app stores' hosts and the app's id in the phone store that numbers its apps.
inline constexpr const char* kAndroidStoreHost = "https://apps.hideout.example.com";
inline constexpr const char* kIosStoreHost = "itms-apps://apps.hideout.example.com";
inline constexpr const char* kIosAppId = "1000000000";
inline constexpr const char* kPrivacyPolicyUrl = "https://hideout.example.com/privacy";
inline constexpr const char* kSupportAddress = "support@hideout.example.com";

/// Frame rate the app aims for until the game sets its own.
inline constexpr int kDefaultTargetFrameRate = 60;
/// Display refresh rate assumed where no display can be asked.
inline constexpr int kDefaultRefreshRate = 60;

}  // namespace hideout::AppSettings
