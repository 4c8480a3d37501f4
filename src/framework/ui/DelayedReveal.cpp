#include "framework/ui/DelayedReveal.h"

#include <algorithm>

namespace hideout {

void DelayedReveal::OnEnable() {
    Component::OnEnable();
    if (!group) group = GetComponent<CanvasGroup>();
    _shownFor = 0.0f;
    if (!group) return;
    group->SetAlpha(0.0f);
    // A tap during the beat would land on a button nobody can see yet.
    group->SetInteractable(false);
}

void DelayedReveal::Update() {
    Component::Update();
    if (!group) return;
    _shownFor += static_cast<float>(Time::unscaledDeltaTime());
    const float t = fade > 0.0f ? (_shownFor - beat) / fade : (_shownFor >= beat ? 1.0f : 0.0f);
    group->SetAlpha(std::clamp(t, 0.0f, 1.0f));
    group->SetInteractable(_shownFor >= beat);
}

}  // namespace hideout
