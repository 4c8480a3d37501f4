#include "round/SeekGoal.h"

#include "economy/Settings.h"
#include "platform/tween/Tweens.h"
#include "round/GameManager.h"

namespace hideout {

std::string SeekGoal::GoalLine(int target) {
    return std::string("Find ").append(std::to_string(target)).append("!");
}

void SeekGoal::Show(int target) {
    if (!banner) return;
    if (goalText) goalText->SetText(GoalLine(target));
    _left = showFor;
    banner->SetActive(true);
    Transform& t = banner->transform();
    Tweens::KillTarget(t);
    t.SetLocalScale(Vector3(1.0f));
    if (settings::ReducedMotion()) return;
    // Springs up from smaller, so the eye catches it the moment the seeker may move.
    t.SetLocalScale(Vector3(0.6f, 0.6f, 1.0f));
    Tweens::Scale(t, Vector3(1.0f), 0.3f).SetEase(Ease::OutBack);
}

void SeekGoal::Update() {
    Component::Update();
    if (_left <= 0.0f || !banner) return;
    _left -= Time::deltaTime();
    // Under a panel (pause, a quick win) the goal is no longer the thing to read.
    const GameManager* round = GameManager::Instance.Get();
    const bool covered = round && !round->ActivePanelName().empty();
    banner->SetActive(_left > 0.0f && !covered);
}

}  // namespace hideout
