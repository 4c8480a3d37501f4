/*
 * Holds the parts of a scene node that need the engine: creation, activation, attaching components
 * and lookups. State changes are worked out here and handed to the current Engine, which runs the
 * component callbacks. The lookups all walk the engine's object list through VisitObjects, where a
 * callback that returns true ends the walk.
 */
#include "platform/core/GameObject.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace hideout {

GameObject::GameObject(std::string name, int sceneHandle)
    : _name(std::move(name)), _sceneHandle(sceneHandle) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("layer " + std::to_string(layer) + " of '" + _name +
                        "' is outside 0..31; kept " + std::to_string(_layer));
        return;
    }
    _layer = layer;
}

// Only a change of the effective state reaches the engine. Under an inactive parent, switching a
// child on stores the switch and stops there, as the child stays inactive in the hierarchy.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = _activeInHierarchy;
    _activeSelf = active;
    const Transform* parent = _transform->parent();
    const bool now = active && (!parent || parent->gameObject()._activeInHierarchy);
    if (was == now) return;
    Engine& engine = Engine::Current();
    if (now) {
        engine.BringUp(*this);
    } else {
        engine.TakeDown(*this);
    }
}

// The back pointer, the hooks and the list entry are in place before the engine is told, because
// Awake and OnEnable may run inside Attached and look for their object or its components. The
// reference is taken first since the move empties the pointer.
Component& GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
    component->_gameObject = this;
    component->_hooks = hooks;
    Component& ref = *component;
    _components.push_back(std::move(component));
    Engine::Current().Attached(*this, ref);
    return ref;
}

const GameObject* GameObject::ParentObject() const {
    const Transform* parent = _transform->parent();
    return parent ? &parent->gameObject() : nullptr;
}

void GameObject::CollectInChildren(const std::function<void(Component&)>& visit,
                                   bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    // Snapshot: a visitor may add components.
    const size_t count = _components.size();
    // Indexed rather than iterated, because an added component may reallocate the vector; the
    // component itself stays put behind its unique_ptr.
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (!c.IsDestroyPending()) visit(c);
    }
    // Walks a copy of the child list, so a visitor that changes the hierarchy does not upset the
    // loop.
    for (Transform* child : std::vector<Transform*>(_transform->children())) {
        child->gameObject().CollectInChildren(visit, includeInactive);
    }
}

namespace {
bool Findable(const GameObject& o) {
    return o.activeInHierarchy() && !o.IsDestroyPending();
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    const bool fromRoot = !name.empty() && name.front() == '/';
    if (fromRoot) name.remove_prefix(1);
    const size_t slash = name.find('/');
    // Without a slash the whole name is the head. For "/a/b" the head is "a" and must have no
    // parent; for "a/b" it may sit anywhere.
    const std::string_view head = name.substr(0, slash);
    GameObject* result = nullptr;
    Engine::Current().VisitObjects([&](GameObject& o) {
        if (!Findable(o) || o._name != head) return false;
        if (fromRoot && o._transform->parent()) return false;
        if (slash == std::string_view::npos) {
            result = &o;
            return true;
        }
        Transform* found = o._transform->Find(name.substr(slash + 1));
        if (found && Findable(found->gameObject())) result = &found->gameObject();
        // When the rest of the path leads nowhere under this object, the walk goes on to the next
        // one with the same head.
        return result != nullptr;
    });
    return result;
}

void GameObject::ForEachObject(const std::function<void(GameObject&)>& visit) {
    Engine::Current().VisitObjects([&](GameObject& o) {
        if (!o.IsDestroyPending()) visit(o);
        return false;
    });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* result = nullptr;
    Engine::Current().VisitObjects([&](GameObject& o) {
        if (Findable(o) && o._tag == tag) result = &o;
        return result != nullptr;
    });
    return result;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::Current().VisitObjects([&](GameObject& o) {
        if (Findable(o) && o._tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

}  // namespace hideout
