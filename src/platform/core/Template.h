#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace hideout {

class GameObject;
class Transform;

/// A named factory that fills a fresh root object with components and children.
/// Objects it creates are awakened only after the whole copy is built.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

/// The template registry: resource paths (for example "Popups/Shop") name templates.
class Resources {
public:
    /// Registers (or replaces) the template under `path`.
    static void Register(const std::string& path, std::function<void(GameObject& root)> build);
    /// The template at `path`, or nullptr.
    static const Template* Load(const std::string& path);
};

/// Builds a copy of `original` named "<name>(Clone)", under `parent` (keeping the template's
/// local pose) or at the scene root, and brings it up (Awake, OnEnable) before returning.
GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
/// As above, placed at a world position and rotation.
GameObject& Instantiate(const Template& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace hideout
