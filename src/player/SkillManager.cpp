#include "player/SkillManager.h"

#include <functional>
#include <string>

#include "framework/util/SceneObjects.h"
#include "round/GameManager.h"
#include "services/ads/RZAdsControll.h"

namespace hideout {

namespace {

// The game stands still while the video plays and runs again whatever its outcome, so the
// failure answer (which may come before the request returns) must reach us too.
void PayByVideo(const std::string& placement, Ref<SkillManager> owner,
                std::function<void(SkillManager&)> reward) {
    Time::SetTimeScale(0.0f);
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) {
        Time::SetTimeScale(1.0f);
        return;
    }
    ads->ShowRewardedVideo(placement, [owner, reward = std::move(reward)](bool success) {
        Time::SetTimeScale(1.0f);
        if (success && owner) reward(*owner);
    });
}

}  // namespace

void SkillManager::ShowSpeed() {
    if (!isUsedSpeedItem) SetActive(btnUpdateSpeed, true);
}

void SkillManager::ShowVision() {
    if (!isUsedVisionItem) SetActive(btnUpdateVision, true);
}

void SkillManager::HideUpdateSpeed() {
    SetActive(btnUpdateSpeed, false);
}

void SkillManager::HideUpdateVision() {
    SetActive(btnUpdateVision, false);
}

void SkillManager::HideUpdateIgnoredWall() {
    SetActive(btnUpdateIgnoredWall, false);
}

void SkillManager::UseUpdateSpeed() {
    PayByVideo("UpdateSpeed", this, [](SkillManager& self) {
        self.isUsedSpeedItem = true;
        if (GameManager::Instance) GameManager::Instance->UpdateSpeedMoment(15.0f);
        self.HideUpdateSpeed();
    });
}

void SkillManager::UseUpdateVision() {
    PayByVideo("UpdateVision", this, [](SkillManager& self) {
        self.isUsedVisionItem = true;
        if (GameManager::Instance) GameManager::Instance->UpdateVision(15.0f);
        self.HideUpdateVision();
    });
}

void SkillManager::UseIgnoredWall() {
    // The walk through walls starts with the next role, not now.
    PayByVideo("UpdateIgnoredWall", this, [](SkillManager& self) {
        self.timeUseIgnoredWall = 15.0f;
        self.isUsedIgnoredWall = true;
        self.HideUpdateIgnoredWall();
    });
}

}  // namespace hideout
