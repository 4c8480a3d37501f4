#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The hider tally shown in Seek: a dot per hider, a second mark on the dots beyond the catch
/// target, and each catch marks the next dot.
class HiderCounter : public Component {
public:
    static inline Ref<HiderCounter> Instance;

    Ref<Text> counterText;
    Ref<Image> characterImage;
    int countOfHiders = 0;
    /// The dots' parent; the tally is shown and hidden through it.
    Ref<GameObject> parentDot;
    /// Template of one dot: child 0 the caught mark, child 1 the beyond-target mark.
    const Template* dotPerfabs = nullptr;
    std::vector<Ref<GameObject>> listDotClone;
    /// Catches minus one.
    int countDot = -1;
    /// Real seconds a dot takes to fill on a catch (at once with reduced motion).
    static constexpr float kFillSeconds = 0.35f;

    void Awake() override;

    void CountHidersAtStart(int hidersCount);
    void UpdateHidersCounterAfterCatched();
    void UpdateHidersCounterAfterRevive();
    void Disable();
    void Enable();
};

}  // namespace hideout
