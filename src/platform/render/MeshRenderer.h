#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hideout {

/// Draws one mesh (a primitive unless given a mesh of its own) with its first material, lit
/// by the sun and placed by its object's transform.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType primitive) : primitive(primitive) {}

    /// The primitive drawn while `mesh` is empty. Default Box.
    PrimitiveType primitive = PrimitiveType::Box;
    /// A mesh of its own instead of the primitive. Default empty.
    std::shared_ptr<const Mesh> mesh;

    /// Drawn see-through while it stands between the main camera and the target its shot
    /// follows, so a wall on the camera's side never hides the player. Default false.
    bool fadeWhenInTheWay = false;

    /// What it draws: `mesh`, or the primitive's shared mesh.
    const Mesh& drawnMesh() const;
};

}  // namespace hideout
