#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/IItem.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace hideout {

/// The level-cleared panel: the level's bonus (more for catches beyond the target), tripled
/// by a rewarded video, and the progress towards a free reward item, unlocked at 100 % or at
/// once by a video. Enabled once per won round.
/// @warning The bonus is paid once at most per showing: a double tap, Claim racing Next, or a
/// video's outcome arriving after the panel closed cannot pay it again.
class GameWin : public Component {
public:
    /// Shown only when there is a reward item.
    Ref<GameObject> contentReward;
    /// The progress as "N%".
    Ref<Text> textProgressReward;
    /// The reward item's picture.
    Ref<Image> img_reward;
    /// The progress bar (fill 0..1).
    Ref<Image> img_progress_reward;
    /// The reward item's name and kind ("SKY SKIN").
    Ref<Text> textRewardName;
    /// Shown once the item is the player's and worn; starts inactive.
    Ref<GameObject> rewardWorn;
    Ref<GameObject> btnUnlockReward;
    /// Starts inactive; shown 0.75 s after the panel.
    Ref<GameObject> btnNext;
    Ref<GameObject> btnNextClaim;
    /// The bonus as "+N"; the coins fly from here.
    Ref<Text> textValueNextLevel;
    /// The coins that fly to the balance; inactive while idle.
    std::vector<Ref<RectTransform>> currencyIcons;
    /// Currency paid on leaving. Default 10.
    int valueBonusEnd = 10;
    /// Extra currency per hider caught beyond the target. Default 3.
    int valueBonusPerEnemyCatch = 3;
    /// Hiders caught beyond the target (0 or less for none).
    int valueBonusMore = 0;
    /// The new progress as a fraction.
    float res = 0.0f;

    /// Binds the three buttons.
    void Awake() override;
    /// The showing: bonus, reward item, progress.
    void OnEnable() override;

    /// Coins fly from `startPositon` (screen pixels) to the balance, each icon at `scale`;
    /// `callback` runs 2 s later. Decoration only: it pays nothing.
    void PlayCurrencyEffect(const Vector3& startPositon, const Vector3& scale,
                            std::function<void()> callback);

    /// The reward item of this showing, or nullptr.
    IItem* itemUnlock() const { return _itemUnlock; }
    /// What the panel calls `item`: its name and kind in capitals ("SKY SKIN", "CAP HAT").
    static std::string RewardName(const IItem& item);
    /// Whether this showing has paid its bonus.
    bool bonusPaid() const { return _paid; }

    void CheckNumberEnemyCatch();
    void ShowProgress();
    void OnBtnNext();
    void OnBtnNextClaim();
    void OnBtnUnlock();
    void OnUnlockCompleted();

private:
    Routine IERunTextProgressPercent(int startPercent, int endPercent, float time,
                                     std::function<void()> callBack);
    Routine IEShowAnimRunTextCurrency(Ref<Text> textAnim, int startCurrency, int endCurrency,
                                      float time, std::function<void()> callBack);
    /// Pays `amount` unless this showing has paid already.
    void Pay(int amount);
    void FlyCoins();
    void FlyIcon(RectTransform& icon, const Vector3& from, const Vector3& scale);
    void FillTo(float end, bool reactToEnd);
    /// Unlocks a full bar now rather than at the end of its fill: the panel is being left.
    void TakeFullBar();
    void Reveal();

    IItem* _itemUnlock = nullptr;
    /// Next or Claim is under way; they do nothing meanwhile.
    bool _isClicked = false;
    bool _paid = false;
    bool _unlocked = false;
    /// This showing is the first clear's full bar; its key is stored when the item is given.
    bool _firstClear = false;
    Tween _fill;
};

}  // namespace hideout
