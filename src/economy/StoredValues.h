#pragma once

#include <string_view>

namespace hideout::stored {

/// Key of the balance.
inline constexpr std::string_view kBalanceKey = "Token";
/// The balance of a new save.
inline constexpr int kDefaultBalance = 10;
/// Key of the round controller's mute switch (non-zero: sound off).
inline constexpr std::string_view kMuteKey = "Audio";
/// Key of the "Share play statistics" switch.
inline constexpr std::string_view kSharePlayStatisticsKey = "SharePlayStatistics";

/// The level numbers a player can reach, from 1 (UserData::kFirstLevel, kLastLevel).
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 9999;

/// Skins of the legacy skins panel ("Skin", "Skin<N>Unlocked").
inline constexpr int kLegacySkins = 17;

/// The most any stored count holds: the balance and every tally stop here rather than wrap
/// (nine digits, which the balance display shows whole). Saves and replays refuse more.
inline constexpr int kMaxCount = 999'999'999;
/// The most the reward progress holds: it passes 100 only while an unlock is running, then
/// restarts from 0.
inline constexpr int kMaxRewardProgress = 100'000;

/// `value + change`, held to [min, max] instead of wrapping: every arithmetic on a stored
/// count goes through here.
int SaturatingAdd(int value, int change, int min, int max);

// The one home of the stored values read outside the data views, and of how the store keeps
// a flag. They read and write the preference store directly, so a scene without a data
// manager (a test scene, the command line before the first scene) sees the same values.

/// The currency balance ("Token", default 10). UserData::Currency and the currency display
/// read it here. A stored balance past kMaxCount (left by an older version) reads as kMaxCount.
int Balance();
/// Stores the balance as given, negative included.
void SetBalance(int value);
/// Adds `change` (negative to spend) to the balance, saturating at kMaxCount and at the
/// lowest 32-bit value; returns the new balance.
int AddToBalance(int change);
/// Adds `change` to the count under `key` (missing reads 0), saturating at 0 and `max`.
void AddToCount(std::string_view key, int change, int max = kMaxCount);

/// The level being played, from 1 ("User_Data_CurrentLevel", default 1).
int CurrentLevel();
/// Stores the level being played.
void SetCurrentLevel(int value);

/// Highest level cleared ("User_Data_ClearedLevel", default 0): items unlock by it.
int ClearedLevel();
/// Stores the highest level cleared.
void SetClearedLevel(int value);

/// Whether play statistics are recorded in the local analytics file ("SharePlayStatistics",
/// default true): the start panel's switch. Nothing is ever sent anywhere either way.
bool SharePlayStatistics();
/// Stores the switch.
void SetSharePlayStatistics(bool value);

/// A flag under `key`: only an exact 1 is true, so a stray 2 or -1 reads as false; a missing
/// key reads as `defaultValue`.
bool ReadFlag(std::string_view key, bool defaultValue);
/// Stores 1 or 0.
void WriteFlag(std::string_view key, bool value);

}  // namespace hideout::stored
