#pragma once

#include "platform/tween/Tweens.h"

namespace hideout::test {

/// A float that tweens drive, counting what they do to it.
struct TweenBox {
    float value = 0.0f;
    int sets = 0;
    int completions = 0;

    /// A tween of `value` to `end` that counts its sets and its completion.
    Tween To(float end, float duration, Ref<Object> target = nullptr) {
        return Tweens::To<float>(
                   target, [this] { return value; },
                   [this](const float& v) {
                       value = v;
                       ++sets;
                   },
                   end, duration)
            .OnComplete([this] { ++completions; });
    }
};

}  // namespace hideout::test
