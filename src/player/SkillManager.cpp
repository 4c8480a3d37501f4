#include "player/SkillManager.h"

#include <cmath>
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

std::string Seconds(float seconds) {
    return std::to_string(std::lround(seconds)) + " s";
}

}  // namespace

std::string SkillManager::IgnoredWallOffer() {
    return "Through walls for " + Seconds(kVideoBoostSeconds);
}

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
        if (GameManager::Instance) GameManager::Instance->UpdateSpeedMoment(kVideoBoostSeconds);
        self.HideUpdateSpeed();
    });
}

void SkillManager::UseUpdateVision() {
    PayByVideo("UpdateVision", this, [](SkillManager& self) {
        self.isUsedVisionItem = true;
        if (GameManager::Instance) GameManager::Instance->UpdateVision(kVideoBoostSeconds);
        self.HideUpdateVision();
    });
}

void SkillManager::UseIgnoredWall() {
    // The walk through walls starts with the next role, not now.
    PayByVideo("UpdateIgnoredWall", this, [](SkillManager& self) {
        self.timeUseIgnoredWall = kVideoBoostSeconds;
        self.isUsedIgnoredWall = true;
        self.HideUpdateIgnoredWall();
        // The button goes, so its place says what was bought: a video that pays in silence
        // looks like one that did not.
        if (self.textIgnoredWall) {
            self.textIgnoredWall->SetText("GHOST BOUGHT!\n" + IgnoredWallOffer() +
                                          "\nfrom your role's start");
            self.textIgnoredWall->gameObject().SetActive(true);
        }
    });
}

}  // namespace hideout
