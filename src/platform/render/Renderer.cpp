/*
 * Keeps a renderer's material slots and enters the renderer in the registry while it is enabled.
 * Each slot has a flag in _owned telling whether its material is a private copy, so both vectors
 * must change length together.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"

namespace hideout {

namespace {
// Lets sharedMaterial return a reference even when there are no slots.
const std::shared_ptr<Material> kNoMaterial;
}  // namespace

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _owned.assign(_materials.size(), false);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return _materials.empty() ? kNoMaterial : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _owned.push_back(false);
    } else {
        _materials.front() = std::move(material);
        _owned.front() = false;
    }
}

void Renderer::Own(size_t index) {
    if (_owned[index]) return;
    // A reference into the slot itself, so the copy and its name must be made before the slot is
    // overwritten below.
    const std::shared_ptr<Material>& shared = _materials[index];
    auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    if (shared) copy->name = shared->name + " (Instance)";
    _materials[index] = std::move(copy);
    _owned[index] = true;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (_materials.empty()) {
        // An empty slot is enough: Own fills a null one with a default material.
        _materials.push_back(nullptr);
        _owned.push_back(false);
    }
    Own(0);
    return _materials.front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < _materials.size(); ++i) Own(i);
    return _materials;
}

void Renderer::OnEnable() {
    Component::OnEnable();
    RenderRegistry::Add(RenderRegistry::Get().renderers, this);
}

void Renderer::OnDisable() {
    Component::OnDisable();
    // Find rather than Get, so disabling neither creates a registry nor requires a live engine.
    if (RenderRegistry* registry = RenderRegistry::Find()) {
        RenderRegistry::Remove(registry->renderers, this);
    }
}

}  // namespace hideout
