#include "round/EndPanel.h"

#include <cctype>

#include "ai/EnemyController.h"
#include "ai/EnemySeeker.h"
#include "economy/StoredValues.h"
#include "framework/util/SceneObjects.h"
#include "player/PlayerController.h"
#include "player/SkillManager.h"
#include "round/GameManager.h"
#include "round/HiderCounter.h"
#include "services/ads/RZAdsControll.h"
#include "services/analytics/AnalyticHelper.h"

namespace hideout {

namespace {
constexpr float kIgnoredWallSeconds = 15.0f;

bool PlayerIsSeeker() {
    const PlayerController* player = PlayerController::Instance.Get();
    return player && player->_isSeeker;
}
}  // namespace

void EndPanel::OnEnable() {
    Component::OnEnable();
    ++countRevive;
    const bool seeker = PlayerIsSeeker();
    SetActive(extraTime, seeker);
    SetActive(ignoredWall, !seeker);
    if (countRevive > limitRevive) HideButton();
    if (reasonText) reasonText->SetText(LossReason());
}

std::string EndPanel::LossReason() {
    if (PlayerIsSeeker()) {
        const HiderCounter* tally = HiderCounter::Instance.Get();
        const GameManager* round = GameManager::Instance.Get();
        const int caught = (tally ? tally->countDot : -1) + 1;
        return "TIME UP: " + std::to_string(caught) + " OF " +
               std::to_string(round ? round->targetCatchEnemy : 0) + " FOUND";
    }
    // Hide is lost only to the seeker's sight, and there is one seeker a round: the name is
    // the one its tag has shown all round.
    std::string name;
    if (const EnemySeeker* seeker = EnemySeeker::Instance.Get()) {
        const auto* looks = seeker->gameObject().GetComponent<EnemyController>();
        if (looks && looks->textName) name = looks->textName->text;
    }
    if (name.empty()) return "CAUGHT!";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "CAUGHT BY " + name;
}

void EndPanel::HideButton() {
    SetActive(PlayerIsSeeker() ? extraTime : ignoredWall, false);
}

void EndPanel::Offer(const char* event, const char* placement, void (*reward)()) {
    // The tap is what is counted, whatever the video then does.
    eventParams.clear();
    AnalyticHelper::LogEvent(event, static_cast<float>(stored::CurrentLevel()));
    RZAdsControll* ads = RZAdsControll::Instance();
    if (!ads) return;
    // The answer may come before this returns; a refused video leaves the panel as it is.
    ads->ShowRewardedVideo(placement, [reward](bool success) {
        if (success && GameManager::Instance) reward();
    });
}

void EndPanel::SkipBtn() {
    Offer("skip", "SkipLevel", [] { GameManager::Instance->NextLevelButton(); });
}

void EndPanel::IgnoredWallBtn() {
    Offer("ignoredWallEnd", "IgnoredWallEndGame", [] {
        if (SkillManager* skills = SkillManager::Instance()) skills->isUsedIgnoredWall = true;
        if (PlayerController* player = PlayerController::Instance.Get()) {
            player->UpdateIgnoredWall(kIgnoredWallSeconds);
        }
        GameManager::Instance->DoRevive();
    });
}

void EndPanel::ExtraTimeBtn() {
    // The revive tops the round clock up to at least half the round.
    Offer("extraTimeEnd", "ExtraTimeGame", [] { GameManager::Instance->DoRevive(); });
}

}  // namespace hideout
