#pragma once

#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace hideout {

/// The looks of a level character: which of its skin models it wears, the plain skin's body
/// colour, its name tag and its effects. The AI hider and seeker reach its animator through
/// it and switch the effects that go with their role.
class EnemyController : public Component {
public:
    /// The worn skin model's animator; set when the component is created.
    Ref<Animator> animator;
    /// Ripples around the character, shown on water maps.
    Ref<GameObject> effectWater;
    /// One per skin model, each on a model the scene leaves inactive; the index is the skin
    /// number. Skin 0 is the plain, colourable one.
    std::vector<Ref<Animator>> animatorsSkin;
    /// The body renderer of each skin model, indexed as `animatorsSkin`.
    std::vector<Ref<SkinnedMeshRenderer>> skinnedMeshRenderers;
    /// An extra renderer that wears the plain skin's colour through `materials`.
    Ref<SkinnedMeshRenderer> suppRenderer;
    /// Given to `suppRenderer` with the plain skin; the first one takes the body colour.
    std::vector<std::shared_ptr<Material>> materials;
    /// The body material of skin 11, whatever role the character takes.
    std::shared_ptr<Material> materialSeekerVariant;
    /// Shown on the AI seeker.
    Ref<GameObject> effectSeeker;
    /// The name tag over the head.
    Ref<TextMesh> textName;
    /// Shown on the AI seeker.
    Ref<GameObject> auraSeek;
    /// Shown while caught.
    Ref<GameObject> effectHelp;
    /// Shown while caught.
    Ref<GameObject> cage;
    /// The skin number worn.
    int _tempRandom = 0;

    /// Puts on a skin drawn at random, with a palette colour for the plain one.
    void Awake() override;
    /// Water effect by the map; a random first name on the tag.
    void Start() override;

    void OffTextName();
    void OnTextName();
    void OffEffectWater();
    void ShowEffectSeeker();
    /// Kept for the characters' outline effect, which this game does not draw.
    void ShowOutLine() {}

private:
    void PutOnPlainSkinColour();
};

}  // namespace hideout
