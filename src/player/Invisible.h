#pragma once

#include <memory>

#include "platform/core/Core.h"
#include "platform/render/Animation.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace hideout {

/// Makes the player uncatchable for a while: the model wears a see-through material and plays
/// the invisibility clip from `SetInvisible` until `SetVisible`. Goes on the player's model,
/// beside its renderer and its clip player; the scene binds the two calls.
class Invisible : public Component {
public:
    /// Worn while invisible.
    std::shared_ptr<Material> invisibleMaterial;
    /// Worn otherwise.
    std::shared_ptr<Material> defaultMaterial;
    /// Plays the invisibility clip; found on this object before the first frame.
    Ref<Animation> anim;
    /// Found on this object before the first frame.
    Ref<Renderer> rend;

    void Start() override;

    /// Ignored while the clip still plays, so it never starts over.
    void SetInvisible();
    void SetVisible();
};

}  // namespace hideout
