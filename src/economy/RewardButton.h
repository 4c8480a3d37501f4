#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// The currency button: a rewarded video ("SkinShop") pays the fixed currency reward.
/// Expects a child named "Text" with a label, which shows the reward.
class RewardButton : public Component {
public:
    static inline Ref<RewardButton> Instance;

    void Awake() override;
    /// Labels the button "+" and the reward.
    void Start() override;

    /// The button: asks for the video.
    void ShowRewardVideo();
    /// The video's pay: the reward through the currency display.
    void AddReward();
};

}  // namespace hideout
