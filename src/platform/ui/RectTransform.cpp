/*
 * Resolves a rect by recursion: Placement asks ParentPlacement, which climbs to the nearest canvas
 * or rect, and Child then applies one level of anchors, pivot and scale on the way back down. The
 * climb ends at a canvas, or at the bare screen when there is none.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTree.h"

namespace hideout {

RectPlacement RectPlacement::Child(const RectTransform& child) const {
    const Vector2 parentSize = rect.size();
    const Vector2 anchorMin = child.anchorMin();
    const Vector2 span = child.anchorMax() - anchorMin;
    // In a parent spanning -100 to 100, anchors 0 and 1 with pivot 0.5 give the point 0.
    const Vector2 anchorPoint = rect.min() + parentSize * (anchorMin + span * child.pivot());
    const Vector3& s = child.transform().localScale();
    RectPlacement out;
    out.rect = child.RectIn(parentSize);
    // Uses the parent's scale; the child's own localScale enters only `out.scale`, so it grows
    // about its pivot without moving it.
    out.origin = ToScreen(anchorPoint + child.anchoredPosition());
    out.scale = scale * Vector2(s.x, s.y);
    return out;
}

Rect RectTransform::RectIn(const Vector2& parentSize) const {
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180.
    const Vector2 size = glm::max(parentSize * (_anchorMax - _anchorMin) + _sizeDelta, 0.0f);
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

RectPlacement RectTransform::Placement() const {
    // A RectTransform on the canvas's own object is the canvas.
    if (const Canvas* own = detail::FindFinal<Canvas>(gameObject())) return own->RootPlacement();
    return ParentPlacement().Child(*this);
}

RectPlacement RectTransform::ParentPlacement() const {
    // Ancestors with neither component are passed over, and their localScale does not count.
    for (const Transform* p = transform().parent(); p; p = p->parent()) {
        const GameObject& o = p->gameObject();
        if (const Canvas* c = detail::FindFinal<Canvas>(o)) return c->RootPlacement();
        if (const RectTransform* r = detail::FindFinal<RectTransform>(o)) return r->Placement();
    }
    RectPlacement screen;
    screen.rect = {0.0f, 0.0f, static_cast<float>(Screen::width()),
                   static_cast<float>(Screen::height())};
    return screen;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace hideout
