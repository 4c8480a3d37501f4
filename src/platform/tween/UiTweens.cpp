/*
 * Every tween here captures a raw pointer to its component and names that component as target, so
 * getter and setter never run after it is destroyed.
 */
#include "platform/tween/UiTweens.h"

namespace hideout {

Tween UiTweens::AnchorPos(RectTransform& rect, const Vector2& end, float duration) {
    RectTransform* r = &rect;
    // `end` alone fixes T as Vector2; To's function parameters are non-deduced, which lets the
    // lambdas convert to std::function.
    return Tweens::To(
        Ref<Object>(r), [r] { return r->anchoredPosition(); },
        [r](const Vector2& v) { r->SetAnchoredPosition(v); }, end, duration);
}

Tween UiTweens::Fill(Image& image, float end, float duration) {
    Image* i = &image;
    return Tweens::To(
        Ref<Object>(i), [i] { return i->fillAmount(); },
        [i](const float& v) { i->SetFillAmount(v); }, end, duration);
}

Tween UiTweens::Fade(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(
        Ref<Object>(g), [g] { return g->color().a; }, [g](const float& v) { g->SetAlpha(v); }, end,
        duration);
}

Tween UiTweens::Fade(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    // CanvasGroup clamps each step, so an ease overshooting to 1.1 still gives 1.
    return Tweens::To(
        Ref<Object>(g), [g] { return g->alpha(); }, [g](const float& v) { g->SetAlpha(v); }, end,
        duration);
}

}  // namespace hideout
