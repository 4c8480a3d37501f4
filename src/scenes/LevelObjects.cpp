#include "scenes/LevelObjects.h"

#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "scenes/LevelPiece.h"
#include "world/Door.h"
#include "world/EnviromentControll.h"
#include "world/ItemBuff.h"
#include "world/Portal.h"
#include "world/Token.h"

namespace hideout {

namespace {

constexpr const char* kTokenEffect = "Effects/Token";
// The leaves swing a quarter turn open, hold, and swing shut: a door is never left open.
constexpr float kDoorSeconds = 2.4f;
constexpr float kDoorSwing = 90.0f;
// The water lies a little below the decks and reaches well past the arena, to the horizon.
constexpr float kWaterDepth = 0.12f;
constexpr float kWaterMargin = 40.0f;
// Water texture tiles per unit, and how fast it drifts (tiles per second on both axes).
constexpr float kWaterTiling = 0.1f;
constexpr float kWaterFlow = 0.05f;

void AddDoorClips(Animation& leaf, float swing) {
    for (const auto& [name, degrees] : {std::pair{"DoorAnim1", swing}, {"DoorAnim2", -swing}}) {
        AnimationClip clip;
        clip.name = name;
        clip.length = kDoorSeconds;
        clip.yaw = YawCurve{0.0f, degrees, true, true};
        leaf.AddClip(std::move(clip));
    }
}

void BuildDoors(const LevelWorld& world) {
    for (const Ref<GameObject>& door : world.doors) {
        if (!door) continue;
        for (const char* side : {"LeafLeft", "LeafRight"}) {
            if (Transform* leaf = door->transform().Find(side)) {
                AddDoorClips(leaf->gameObject().AddComponent<Animation>(), kDoorSwing);
            }
        }
        // The two leaves open to the same side: the right one plays the other clip.
        door->AddComponent<Door>().isLeft = true;
    }
}

void BuildPortals(const LevelWorld& world) {
    for (const Ref<GameObject>& portal : world.portals) {
        if (portal)
            portal->AddComponent<Portal>().portalIndex = portal->GetComponent<LevelPiece>()->index;
    }
}

void BuildTokens(const LevelWorld& world) {
    Resources::Register(kTokenEffect, [](GameObject& root) {
        root.AddComponent<ParticleSystem>(ParticleKind::Sparkles).color =
            Vector4(1.0f, 0.85f, 0.25f, 1.0f);
    });
    const Template* effect = Resources::Load(kTokenEffect);
    for (const auto* tokens : {&world.coins, &world.chests}) {
        for (const Ref<GameObject>& o : *tokens) {
            if (!o) continue;
            Token& token = o->AddComponent<Token>();
            token.isChest = tokens == &world.chests;
            token.tokenParticle = effect;
        }
    }
}

void BuildPickUps(const LevelWorld& world) {
    for (const Ref<GameObject>& pickUp : world.pickUps) {
        Transform* buff = pickUp ? pickUp->transform().Find("Buff") : nullptr;
        if (!buff) continue;
        const bool speed =
            buff->gameObject().GetComponent<LevelPiece>()->kind == LevelPiece::Kind::SpeedPickUp;
        buff->gameObject().AddComponent<ItemBuff>().skillBuff =
            speed ? SKILLBUFF::SPEED : SKILLBUFF::IGNOREDWALL;
    }
}

void BuildWater(const LevelData& level) {
    GameObject& water = GameObject::Create("Water");
    water.transform().SetPosition(Vector3(0.0f, -kWaterDepth, 0.0f));
    const Vector2 size = level.groundSize + Vector2(2.0f * kWaterMargin);
    // The plane is ten units a side.
    water.transform().SetLocalScale(Vector3(size.x * 0.1f, 1.0f, size.y * 0.1f));
    auto sea = Material::Create(Vector4(0.25f, 0.55f, 0.85f, 1.0f), TextureKind::Water, "Sea");
    sea->SetTextureScale("_MainTex", size * kWaterTiling);
    MeshRenderer& surface = water.AddComponent<MeshRenderer>(PrimitiveType::Plane);
    surface.SetSharedMaterial(std::move(sea));
    // Shown by its controller on water maps only.
    water.SetActive(false);

    EnviromentControll& controller =
        GameObject::Create("EnviromentControll").AddComponent<EnviromentControll>();
    controller.meshRenderer = &surface;
    controller.speedOffset = kWaterFlow;
}

}  // namespace

void BuildLevelObjects(const LevelData& level, const LevelWorld& world) {
    BuildDoors(world);
    BuildPortals(world);
    BuildTokens(world);
    BuildPickUps(world);
    BuildWater(level);
}

}  // namespace hideout
