#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

class Button;
class Canvas;
class Graphic;
class ScrollRect;
class Shadow;

namespace detail {

/// The object's first live component of the final class T. Layout asks this of every
/// ancestor on every query, and an exact type match costs a fraction of a dynamic_cast.
template <class T>
T* FindFinal(const GameObject& object) {
    static_assert(std::is_final_v<T>, "an exact type match only finds final classes");
    for (const auto& c : object.components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(T) && !c->IsDestroyPending()) {
            return static_cast<T*>(c.get());
        }
    }
    return nullptr;
}

/// What the CanvasGroups down to an object add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// The groups on `object`'s ancestors (and on `object` itself with `includeSelf`).
GroupState GroupsAbove(const GameObject& object, bool includeSelf);

/// One visited UI object, with everything drawing and hit testing need to know about it.
struct UiNode {
    static constexpr int kMaxGraphics = 4;

    GameObject* object = nullptr;
    /// Null for an object without one: it then takes its parent's placement.
    RectTransform* rect = nullptr;
    RectPlacement placement;
    Rect screenRect;
    /// Screen-pixel clip of the ScrollRect viewports at or above the node, if `clipped`.
    Rect clip;
    bool clipped = false;
    GroupState groups;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    Button* button = nullptr;
    Shadow* shadow = nullptr;
};

/// Visits the active part of a canvas's subtree depth first in sibling order, which is the
/// drawing order: back to front. Nested canvases are left out (they are walked as their own
/// canvas). Only enabled graphics, shadows, groups, buttons and scroll rects are reported.
/// @warning The visitor must not change the hierarchy.
class UiWalker {
public:
    template <class Visit>
    static void Walk(Canvas& canvas, Visit&& visit) {
        UiWalker walker;
        walker.Run(
            canvas, [](void* fn, const UiNode& node) { (*static_cast<Visit*>(fn))(node); }, &visit);
    }

private:
    using Thunk = void (*)(void*, const UiNode&);
    void Run(Canvas& canvas, Thunk thunk, void* fn);
    void Visit(GameObject& object, const UiNode& parent, bool isRoot);

    Thunk _thunk = nullptr;
    void* _fn = nullptr;
    Canvas* _canvas = nullptr;
    // Viewports of ScrollRects above that lie further down the tree: they clip from there on.
    std::vector<const RectTransform*> _pendingViewports;
};

}  // namespace detail
}  // namespace hideout
