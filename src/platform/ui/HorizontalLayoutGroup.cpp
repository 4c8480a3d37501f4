/*
 * Works in two passes: the first gathers the active rects and their total width, the second places
 * them from the left end of that width. LateUpdate runs it every frame, so resized children are
 * picked up as well.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void HorizontalLayoutGroup::LateUpdate() {
    Arrange();
}

void HorizontalLayoutGroup::Arrange() {
    std::vector<RectTransform*> row;
    float width = 0.0f;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        if (!row.empty()) width += spacing;
        width += rect->sizeDelta().x;
        row.push_back(rect);
    }
    // Widths 100 and 50 with spacing 12 total 162, so the row starts at -81 and the centres land
    // at -31 and 56.
    float left = -width * 0.5f;
    for (RectTransform* rect : row) {
        const float w = rect->sizeDelta().x;
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetPivot(Vector2(0.5f));
        rect->SetAnchoredPosition(Vector2(left + w * 0.5f, 0.0f));
        left += w + spacing;
    }
}

}  // namespace hideout
