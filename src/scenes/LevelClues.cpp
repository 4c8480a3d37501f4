#include "scenes/LevelClues.h"

#include <string>
#include <utility>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/Paint.h"
#include "scenes/ChildObject.h"
#include "scenes/LevelDressing.h"
#include "world/ClueTint.h"
#include "world/FadeAway.h"

namespace hideout {

namespace {

constexpr const char* kFootPrint = "Effects/FootPrint";
// Dry earth: darkened on a light floor, it reads as the dirt of that floor.
constexpr Vector4 kDustHue{0.62f, 0.52f, 0.42f, 1.0f};

}  // namespace

void AddDustCloud(GameObject& character, std::shared_ptr<Material> floor) {
    GameObject& cloud = Child(character, "DustDirtyPoof", Vector3(0.0f, 0.25f, 0.0f));
    auto& dust = cloud.AddComponent<ParticleSystem>(ParticleKind::Dust);
    dust.playOnAwake = false;
    // The preset's lifetime stays: a cloud is over well before the next one rises.
    dust.count = 9;
    dust.size = 0.6f;
    dust.speed = 2.0f;
    // On the floor under it, its shadow marks the spot the hider stands on.
    dust.castShadow = true;
    auto& tint = cloud.AddComponent<ClueTint>();
    tint.floor = std::move(floor);
    tint.hue = kDustHue;
}

void BuildFootPrints(const LevelWorld& world, std::shared_ptr<Material> floor) {
    // Built at each print, so it takes the floor's colour of this play. The prints are in the
    // puddles' colour, as dark as they need to be to stand out, and fade over their stay.
    Resources::Register(kFootPrint, [floor](GameObject& root) {
        const Vector4 ink = floor ? ClueTint::Ink(kPaintColor, floor->color) : kPaintColor;
        auto material = Material::Create(ink, TextureKind::None, "FootPrint");
        for (const float side : {-0.17f, 0.17f}) {
            GameObject& foot =
                Child(root, side < 0.0f ? "Left" : "Right", Vector3(side, 0.025f, 0.0f));
            foot.transform().SetLocalScale(Vector3(0.24f, 0.01f, 0.4f));
            foot.AddComponent<MeshRenderer>(PrimitiveType::Cylinder).SetSharedMaterial(material);
        }
        root.AddComponent<FadeAway>();
    });
    for (const Ref<GameObject>& puddle : world.paints) {
        if (puddle) puddle->AddComponent<Paint>().footPrint = Resources::Load(kFootPrint);
    }
}

}  // namespace hideout
