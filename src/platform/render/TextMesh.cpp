/*
 * Keeps a label on the render registry's list while it is enabled.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/RenderRegistry.h"

namespace hideout {

void TextMesh::OnEnable() {
    Component::OnEnable();
    RenderRegistry::Add(RenderRegistry::Get().textMeshes, this);
}

void TextMesh::OnDisable() {
    Component::OnDisable();
    // With no registry there is no list to leave.
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->textMeshes, this);
    }
}

}  // namespace hideout
