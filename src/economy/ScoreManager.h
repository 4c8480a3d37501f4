#pragma once

#include <functional>

#include "platform/core/Core.h"
#include "platform/render/Animation.h"
#include "platform/ui/Text.h"

namespace hideout {

/// Shows the currency balance and is the one place play changes it: each gain or spend writes
/// the store at once, then counts the label from the old balance to the new one over half a
/// second.
class ScoreManager : public Component {
public:
    static inline Ref<ScoreManager> Instance;

    Ref<Text> tokenText;
    /// The label's animation, played after a gain.
    Ref<Animation> tokenTextAnim;

    void Awake() override;
    void Start() override;

    /// Adds `countOfToken`, unless the round stands lost.
    void IncrementToken(int countOfToken);
    /// Takes `decreaseValue` away; the balance may go below zero.
    void DecrementToken(int decreaseValue);

private:
    Routine IERunTextScore(int startPercent, int endPercent, float time,
                           std::function<void()> callBack);
    void ShowBalance();
    /// Stores the balance plus `change` and counts the label there; `done` after the count.
    void CountTo(int change, std::function<void()> done);
};

}  // namespace hideout
