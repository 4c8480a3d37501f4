#include "round/HiderCounter.h"

#include "round/GameManager.h"
#include "round/RoundState.h"

namespace hideout {

namespace {

void SetMark(const Ref<GameObject>& dot, int mark, bool on) {
    if (!dot) return;
    if (Transform* child = dot->transform().GetChild(mark)) child->gameObject().SetActive(on);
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
