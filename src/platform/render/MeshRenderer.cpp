/*
 * Falls back to the primitive's shared normal-detail mesh while `mesh` is empty.
 */
#include "platform/render/MeshRenderer.h"

namespace hideout {

const Mesh& MeshRenderer::drawnMesh() const {
    return mesh ? *mesh : *Mesh::Primitive(primitive);
}

}  // namespace hideout
