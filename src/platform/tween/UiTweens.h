#pragma once

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

/// Tweens of UI values: panels slide by their anchored position, bars fill, popups fade.
/// Each is tied to the component it drives, so it ends quietly with it.
class UiTweens {
public:
    /// Anchored position to `end`.
    static Tween AnchorPos(RectTransform& rect, const Vector2& end, float duration);
    /// Fill amount to `end` (0..1).
    static Tween Fill(Image& image, float end, float duration);
    /// A graphic's alpha to `end`, its colour otherwise kept.
    static Tween Fade(Graphic& graphic, float end, float duration);
    /// A whole subtree's alpha to `end`.
    static Tween Fade(CanvasGroup& group, float end, float duration);
};

}  // namespace hideout
