/*
 * Pays currency for a watched video: a press asks the ad service, its callback calls AddReward on
 * success, and ScoreManager receives the amount. Label and payment both read plusRewardCount.
 */
#include "economy/RewardButton.h"

#include <string>

#include "economy/ScoreManager.h"
#include "economy/StaticVariables.h"
#include "platform/ui/Text.h"
#include "services/ads/RZAdsControll.h"

namespace hideout {

void RewardButton::Awake() {
    Component::Awake();
    Instance = this;
}

void RewardButton::Start() {
    Component::Start();
    if (Transform* child = transform().Find("Text")) {
        if (Text* label = child->gameObject().GetComponent<Text>()) {
            label->SetText(
                std::string("+").append(std::to_string(StaticVariables::plusRewardCount)));
        }
    }
}

void RewardButton::ShowRewardVideo() {
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) return;
    // The callback may run after the button is gone, so it holds a Ref and tests it before paying.
    Ref<RewardButton> self(this);
    ads->ShowRewardedVideo("SkinShop", [self](bool success) {
        if (success && self) self->AddReward();
    });
}

void RewardButton::AddReward() {
    if (ScoreManager::Instance) {
        ScoreManager::Instance->IncrementToken(StaticVariables::plusRewardCount);
    }
}

}  // namespace hideout
