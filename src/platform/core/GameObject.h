#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace hideout {

class Component;
class Transform;

/// Flags that keep an object out of sight of tools and saves; the engine only stores them.
enum class HideFlags : unsigned {
    None = 0,
    HideInHierarchy = 1,
    DontSave = 2,
    HideAndDontSave = 3
};

/// A node of a scene: a name, a tag, a layer, an active switch, a Transform and components.
/// Created with GameObject::Create (or by a scene builder or a template); owned by the engine
/// on behalf of its scene.
class GameObject final : public Object {
public:
    /// A new active object at the root of the active scene (or of the scene being built).
    static GameObject& Create(std::string name = "GameObject");

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// "Untagged" unless set.
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// 0..31; an out-of-range layer is refused with a log line.
    int layer() const { return _layer; }
    void SetLayer(int layer);

    /// Marked as never moving: its colliders become static bodies and its walls feed the
    /// navmesh. Set it while building, before colliders are added.
    bool isStatic() const { return _isStatic; }
    void SetStatic(bool isStatic) { _isStatic = isStatic; }

    HideFlags hideFlags() const { return _hideFlags; }
    void SetHideFlags(HideFlags flags) { _hideFlags = flags; }

    /// The object's own switch.
    bool activeSelf() const { return _activeSelf; }
    /// Active itself and every ancestor too: only then do its components run.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Switches the object; components of a subtree that becomes active are awakened (the
    /// first time) and enabled, in hierarchy order; those of one that becomes inactive are
    /// disabled and their routines stopped.
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }

    /// Handle of the scene the object belongs to (0 for the objects that survive loads).
    int sceneHandle() const { return _sceneHandle; }

    /// Adds a component. On an object active in the hierarchy, Awake and OnEnable run before
    /// this returns and Start before the object's next Update.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    /// First component of type T (or derived from it), or nullptr.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T on this object.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or its descendants, depth first (active ones unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    /// Components in the order they were added (the Transform first).
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Calls `visit` for every object of the loaded scenes in creation order, skipping those
    /// waiting for their destruction. @warning `visit` must not create or destroy objects.
    static void ForEachObject(const std::function<void(GameObject&)>& visit);

    // Lookups over the loaded scenes. Objects waiting for their destruction are skipped.

    /// First active object named `name`, in creation order; "a/b" names a path from a root.
    static GameObject* Find(std::string_view name);
    /// First active object with the tag, in creation order.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with the tag, in creation order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend struct Scene;
    GameObject(std::string name, int sceneHandle);
    Component& Attach(std::unique_ptr<Component> component, unsigned hooks);
    const GameObject* ParentObject() const;
    void CollectInChildren(const std::function<void(Component&)>& visit,
                           bool includeInactive) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    HideFlags _hideFlags = HideFlags::None;
    bool _isStatic = false;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _inBuild = false;  // created by a build that has not finished
    bool _dead = false;     // callbacks done; freed at the end of the frame
    bool _hasDeadComponents = false;
    size_t _slot = 0;  // index in the engine's creation-ordered object list
    int _sceneHandle = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace hideout

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace hideout {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), Component::HooksOf<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    CollectInChildren(
        [&](Component& c) {
            if (!found) found = dynamic_cast<T*>(&c);
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(
        [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject()) {
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace hideout
