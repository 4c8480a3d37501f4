#include "round/HiderCounter.h"

#include "economy/Settings.h"
#include "platform/tween/Tweens.h"
#include "round/GameManager.h"
#include "round/RoundState.h"

namespace hideout {

namespace {

void SetMark(const Ref<GameObject>& dot, int mark, bool on) {
    if (!dot) return;
    if (Transform* child = dot->transform().GetChild(mark)) child->gameObject().SetActive(on);
}

// The caught mark grows into its ring with a little overshoot and the ring bumps once, so a
// catch is seen on the tally at a glance. Real time: the tally is interface, not the round.
void PopMark(const Ref<GameObject>& dot) {
    if (!dot) return;
    Transform* mark = dot->transform().GetChild(0);
    if (!mark) return;
    Transform& ring = dot->transform();
    Tweens::KillTarget(*mark);
    Tweens::KillTarget(ring);
    ring.SetLocalScale(Vector3(1.0f));
    if (settings::ReducedMotion()) {
        mark->SetLocalScale(Vector3(1.0f));
        return;
    }
    mark->SetLocalScale(Vector3(0.2f, 0.2f, 1.0f));
    Tweens::Scale(*mark, Vector3(1.0f), HiderCounter::kFillSeconds)
        .SetEase(Ease::OutBack)
        .SetUnscaled();
    Tweens::Scale(ring, Vector3(1.25f, 1.25f, 1.0f), HiderCounter::kFillSeconds * 0.5f)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo)
        .SetUnscaled();
}

}  // namespace

void HiderCounter::Awake() {
    Component::Awake();
    Instance = this;
}

void HiderCounter::CountHidersAtStart(int hidersCount) {
    listDotClone.clear();
    if (!dotPerfabs) return;
    const int target = GameManager::Instance ? GameManager::Instance->targetCatchEnemy : 4;
    Transform* parent = parentDot ? &parentDot->transform() : nullptr;
    for (int i = 0; i < hidersCount; ++i) {
        GameObject& dot = Instantiate(*dotPerfabs, parent);
        dot.SetActive(true);
        listDotClone.emplace_back(dot);
        if (i >= target) SetMark(listDotClone.back(), 1, true);
    }
}

void HiderCounter::UpdateHidersCounterAfterCatched() {
    ++countDot;
    // In Hide there are no dots: only the count moves.
    if (PlayerSeeks() && countDot >= 0 && countDot < static_cast<int>(listDotClone.size())) {
        SetMark(listDotClone[countDot], 0, true);
        PopMark(listDotClone[countDot]);
    }
}

void HiderCounter::UpdateHidersCounterAfterRevive() {
    if (PlayerSeeks() && countDot >= 0 && countDot < static_cast<int>(listDotClone.size())) {
        SetMark(listDotClone[countDot], 0, false);
    }
    --countDot;
}

void HiderCounter::Disable() {
    if (parentDot) parentDot->SetActive(false);
}

void HiderCounter::Enable() {
    if (parentDot) parentDot->SetActive(true);
}

}  // namespace hideout
