#pragma once

#include <string>

#include "economy/StoredValues.h"
#include "platform/core/Core.h"

namespace hideout {

/// The player's progress and counters, read from the preference store on every get and
/// written on every set. It holds no copy of its own, so every instance sees the same values.
/// Values pass through unchecked: a negative balance, say, reads back as written. The level
/// is the exception (it is a scene to open and a number to count on), and a balance past
/// stored::kMaxCount, which reads as that.
class UserData : public Component {
public:
    /// The level numbers a player can reach. Next on the last level replays it; a stored
    /// number outside the range reads as the nearer end.
    static constexpr int kFirstLevel = stored::kFirstLevel;
    static constexpr int kLastLevel = stored::kLastLevel;
    /// `level` brought into [kFirstLevel, kLastLevel].
    static int ClampLevel(int level);

    /// Name of the screen on show; set by no code of the game.
    std::string CurrentScreen;

    /// The currency balance ("Token", default 10).
    int Currency() const;
    /// Stores the balance as given, negative included.
    void SetCurrency(int value);
    /// The level being played ("User_Data_CurrentLevel", default 1), clamped to the range.
    int CurrentLevel() const;
    /// Stores the current level.
    void SetCurrentLevel(int value);
    /// True until the player starts a first round ("FirstPlay": missing or 0 means true).
    bool IsFirstPlay() const;
    /// Stores 0 for true and 1 for false.
    void SetIsFirstPlay(bool value);
    /// Highest level cleared ("User_Data_ClearedLevel", default 0).
    int ClearedLevel() const;
    /// Stores the highest level cleared.
    void SetClearedLevel(int value);
    /// Reward progress in percent ("User_Data_UnlockReward", default 0).
    int UnlockReward() const;
    /// Stores the reward progress.
    void SetUnlockReward(int value);
    /// Rewarded videos seen ("TimeSawAds", default 0).
    int TimeSawReward() const;
    /// Stores the rewarded videos seen.
    void SetTimeSawReward(int value);
    /// "TimeBlade", default 2.
    int TimeBlade() const;
    /// Stores "TimeBlade".
    void SetTimeBlade(int value);
    /// "TimeSuggestJumpHead", default 2.
    int TimeSuggestJumpHead() const;
    /// Stores "TimeSuggestJumpHead".
    void SetTimeSuggestJumpHead(int value);
    /// First tutorial seen ("Tuto1": only 1 is true).
    bool Tuto1() const;
    /// Stores 1 or 0.
    void SetTuto1(bool value);
    /// Second tutorial seen ("Tuto2": only 1 is true).
    bool Tuto2() const;
    /// Stores 1 or 0.
    void SetTuto2(bool value);
    /// Triangle tutorial seen ("TutoTriangle": only 1 is true).
    bool TutoTriangle() const;
    /// Stores 1 or 0.
    void SetTutoTriangle(bool value);
    /// Seasonal mode ("HalloweenMode": only 1 is true).
    bool IsHalloweenMode() const;
    /// Stores 1 or 0.
    void SetIsHalloweenMode(bool value);
    /// Rewarded videos granted in the shop ("NumberRewardAds", default 0).
    int NumberRewardAds() const;
    /// Stores the shop's rewarded-video count.
    void SetNumberRewardAds(int value);
    /// "NumberRewardIS", default 0.
    int NumberRewardIS() const;
    /// Stores "NumberRewardIS".
    void SetNumberRewardIS(int value);
};

}  // namespace hideout
