/*
 * Walks a canvas's object tree depth first and passes each active object to a callback as a
 * UiNode. Visit gathers the components in one pass, then works out placement, group state and
 * clipping from the parent's node, so a parent is finished before its children. _pendingViewports
 * carries viewports named by a ScrollRect down to the descendants they belong to. GroupsAbove
 * gives the group state by climbing the parents instead, and Run uses it to start the walk.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace hideout::detail {

namespace {
void Apply(GroupState& state, const CanvasGroup& group) {
    // Alphas multiply and the flags are and-ed, so the order of groups doesn't matter: 0.5 inside
    // 0.5 gives 0.25 either way.
    state.alpha *= group.alpha();
    state.interactable = state.interactable && group.interactable();
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts();
}
}  // namespace

GroupState GroupsAbove(const GameObject& object, bool includeSelf) {
    GroupState state;
    const Transform* t = includeSelf ? &object.transform() : object.transform().parent();
    for (; t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->isActiveAndEnabled()) Apply(state, *g);
        }
    }
    return state;
}

// The callback arrives as a function and an untyped pointer, both stored before Visit needs them.
void UiWalker::Run(Canvas& canvas, Thunk thunk, void* fn) {
    _thunk = thunk;
    _fn = fn;
    _canvas = &canvas;
    UiNode above;
    // The canvas's own groups are left out because Visit applies them; including them here would
    // count their alpha twice.
    above.groups = GroupsAbove(canvas.gameObject(), false);
    Visit(canvas.gameObject(), above, true);
}

void UiWalker::Visit(GameObject& object, const UiNode& parent, bool isRoot) {
    // Returning here drops the whole subtree, so checking the object's own flag is enough further
    // down.
    if (!object.activeSelf() || object.IsDestroyPending()) return;
    UiNode node;
    node.object = &object;
    node.groups = parent.groups;
    node.clip = parent.clip;
    node.clipped = parent.clipped;
    ScrollRect* scroll = nullptr;

    // One pass over the components; the Transform always comes first and is skipped. The
    // toolkit's own classes are final and matched exactly; only other graphics need a cast.
    const auto& components = object.components();
    for (size_t i = 1; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyPending()) continue;
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectTransform)) {
            if (!node.rect) node.rect = static_cast<RectTransform*>(c);
        } else if (type == typeid(Button)) {
            if (c->isActiveAndEnabled() && !node.button) node.button = static_cast<Button*>(c);
        } else if (type == typeid(Shadow)) {
            if (c->isActiveAndEnabled() && !node.shadow) node.shadow = static_cast<Shadow*>(c);
        } else if (type == typeid(CanvasGroup)) {
            if (c->isActiveAndEnabled()) Apply(node.groups, *static_cast<CanvasGroup*>(c));
        } else if (type == typeid(ScrollRect)) {
            if (c->isActiveAndEnabled() && !scroll) scroll = static_cast<ScrollRect*>(c);
        } else if (type == typeid(Canvas)) {
            if (!isRoot) return;  // a nested canvas: walked on its own, in its own sorting order
        } else if (Graphic* g = type == typeid(Image) || type == typeid(Text)
                                    ? static_cast<Graphic*>(c)
                                    : dynamic_cast<Graphic*>(c)) {
            // Graphics beyond kMaxGraphics are ignored, which keeps the write inside the fixed
            // array.
            if (g->isActiveAndEnabled() && node.graphicCount < UiNode::kMaxGraphics) {
                node.graphics[node.graphicCount++] = g;
            }
        }
    }

    // A graphic is laid out by its own RectTransform; without one it has nowhere to be.
    if (!node.rect) node.graphicCount = 0;

    if (isRoot) {
        node.placement = _canvas->RootPlacement();
    } else {
        // An object without a RectTransform hands its parent's placement on, so rects below it are
        // laid out as if it weren't there.
        node.placement = node.rect ? parent.placement.Child(*node.rect) : parent.placement;
    }
    node.screenRect = node.placement.ScreenRect();

    // A viewport clips itself and everything below it.
    const size_t pendingBefore = _pendingViewports.size();
    bool clipsHere = false;
    if (node.rect) {
        // True when a ScrollRect higher up named this rect as its viewport.
        clipsHere = std::find(_pendingViewports.begin(), _pendingViewports.end(), node.rect) !=
                    _pendingViewports.end();
    }
    if (const RectTransform* viewport = scroll ? scroll->viewport() : nullptr) {
        if (viewport == node.rect) {
            clipsHere = true;
        } else {
            // The viewport is a different object, so it is remembered until the walk reaches it
            // below this one.
            _pendingViewports.push_back(viewport);
        }
    }
    if (clipsHere) {
        // Nested viewports show only their overlap.
        node.clip = node.clipped ? node.clip.Intersect(node.screenRect) : node.screenRect;
        node.clipped = true;
    }

    // Called before the children are visited, so a parent is painted beneath them.
    _thunk(_fn, node);

    for (Transform* child : object.transform().children()) Visit(child->gameObject(), node, false);
    // Forgets the viewport added here, restoring the list for the siblings that follow.
    _pendingViewports.resize(pendingBefore);
}

}  // namespace hideout::detail
