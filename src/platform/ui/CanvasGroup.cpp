#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace hideout {

void CanvasGroup::SetAlpha(float alpha) {
    // Written so that a NaN from a broken tween ends up invisible rather than poisoning every
    // colour below.
    _alpha = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

}  // namespace hideout
