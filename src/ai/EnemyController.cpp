#include "ai/EnemyController.h"

#include "ai/EnemyColorManager.h"
#include "ai/Roaming.h"
#include "economy/GlobalConfig.h"
#include "framework/util/SceneObjects.h"
#include "round/RoundState.h"

namespace hideout {

namespace {

constexpr int kPlainSkin = 0;
constexpr int kSeekerVariantSkin = 11;

template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

}  // namespace

void EnemyController::Awake() {
    Component::Awake();
    _tempRandom = Random::Range(0, static_cast<int>(animatorsSkin.size()));
    // The other models stay as the level left them: inactive.
    animator = At(animatorsSkin, _tempRandom);
    if (animator) animator->gameObject().SetActive(true);

    if (_tempRandom == kSeekerVariantSkin) {
        SkinnedMeshRenderer* body = At(skinnedMeshRenderers, kSeekerVariantSkin);
        if (body && materialSeekerVariant) body->SetSharedMaterial(materialSeekerVariant);
    }
    if (_tempRandom == kPlainSkin) PutOnPlainSkinColour();
}

void EnemyController::PutOnPlainSkinColour() {
    Vector4 colour;
    EnemyColorManager* palette = EnemyColorManager::Instance();
    // With the palette used up the plain skin keeps the colour it has, as the player's does.
    if (palette && palette->TakeColor(colour)) {
        // The level may hand every character the same body and extra materials: colour our
        // own copies, or the last character to draw would recolour all the others.
        if (SkinnedMeshRenderer* body = At(skinnedMeshRenderers, kPlainSkin)) {
            body->material()->color = colour;
        }
        if (!materials.empty() && materials[0]) {
            materials[0] = std::make_shared<Material>(*materials[0]);
            materials[0]->color = colour;
        }
    }
    if (suppRenderer && !materials.empty()) suppRenderer->SetSharedMaterials(materials);
}

void EnemyController::Start() {
    Component::Start();
    SetActive(effectWater, IsWaterMap());
    const GlobalConfig* config = GlobalConfig::Instance();
    if (textName && config) textName->text = config->GetRdName();
}

void EnemyController::OffTextName() {
    if (textName) textName->gameObject().SetActive(false);
}

void EnemyController::OnTextName() {
    if (textName) textName->gameObject().SetActive(true);
}

void EnemyController::OffEffectWater() {
    SetActive(effectWater, false);
}

void EnemyController::ShowEffectSeeker() {
    SetActive(effectSeeker, true);
}

}  // namespace hideout
