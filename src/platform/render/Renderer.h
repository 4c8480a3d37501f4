#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace hideout {

/// Base of everything that draws geometry for an object: it is drawn while it is enabled and
/// its object is active in the hierarchy.
///
/// Materials come in two views of the same slots. The shared ones are what was assigned and
/// may be shared with many renderers; changing one changes all of them. `material()` and
/// `materials()` first give this renderer its own copy of each shared material it has not
/// copied yet, then hand those out, so a change reaches this renderer alone. Assigning a
/// shared material to a slot drops that slot's copy.
class Renderer : public Component {
public:
    /// Every slot's material as assigned (or as copied, for slots already copied).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    /// Replaces every slot; none of them is this renderer's own copy afterwards.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first slot, or an empty pointer when there is none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    /// Puts `material` in the first slot (adding the slot if there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    /// The first slot as this renderer's own copy, made on first access; a renderer without
    /// materials gets a fresh white one.
    const std::shared_ptr<Material>& material();
    /// Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& materials();

    /// Whether slot `index` holds this renderer's own copy.
    bool HasOwnMaterial(size_t index) const { return index < _owned.size() && _owned[index]; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;

private:
    void Own(size_t index);

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _owned;
};

}  // namespace hideout
