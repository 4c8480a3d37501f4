#include "scenes/LevelDressing.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "scenes/CatalogFile.h"
#include "scenes/ChildObject.h"
#include "world/ItemDressing.h"

namespace hideout {

namespace {
struct Scheme {
    Vector4 ground;
    Vector4 wall;
    Vector4 sky;
};

// A water map's decks are sand whatever the scheme, and stand this deep in the water.
constexpr Vector4 kSand{0.72f, 0.56f, 0.38f, 1};
constexpr float kDeckDepth = 0.3f;

// Eight looks; a level file names the first of its three by `colorScheme`.
constexpr Scheme kSchemes[] = {
    {{0.86f, 0.84f, 0.78f, 1}, {0.42f, 0.58f, 0.86f, 1}, {0.55f, 0.75f, 0.92f, 1}},
    {{0.80f, 0.88f, 0.74f, 1}, {0.90f, 0.56f, 0.36f, 1}, {0.64f, 0.84f, 0.88f, 1}},
    {{0.92f, 0.86f, 0.72f, 1}, {0.56f, 0.44f, 0.70f, 1}, {0.84f, 0.74f, 0.90f, 1}},
    {{0.78f, 0.82f, 0.86f, 1}, {0.34f, 0.64f, 0.56f, 1}, {0.60f, 0.80f, 0.78f, 1}},
    {{0.90f, 0.80f, 0.80f, 1}, {0.82f, 0.40f, 0.46f, 1}, {0.94f, 0.78f, 0.74f, 1}},
    {{0.84f, 0.84f, 0.90f, 1}, {0.36f, 0.40f, 0.62f, 1}, {0.46f, 0.52f, 0.74f, 1}},
    {{0.88f, 0.90f, 0.80f, 1}, {0.72f, 0.66f, 0.30f, 1}, {0.78f, 0.86f, 0.66f, 1}},
    {{0.76f, 0.72f, 0.68f, 1}, {0.48f, 0.36f, 0.30f, 1}, {0.88f, 0.70f, 0.52f, 1}},
};

MeshRenderer& AddShape(GameObject& parent, PrimitiveType shape, const Vector3& localPosition,
                       const Vector3& localScale, std::shared_ptr<Material> material,
                       const std::string& name = "Mesh") {
    GameObject& o = Child(parent, name, localPosition);
    o.transform().SetLocalScale(localScale);
    MeshRenderer& renderer = o.AddComponent<MeshRenderer>(shape);
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

struct Materials {
    std::shared_ptr<Material> ground;
    std::shared_ptr<Material> wall;
};

Materials DressWorld(const LevelData& level, const LevelWorld& world, const Scheme& scheme) {
    const float cs = level.cellSize;
    auto ground =
        Material::Create(level.water ? kSand : scheme.ground,
                         level.water ? TextureKind::Stripes : TextureKind::Grid, "Ground");
    if (level.water) {
        // Decks over open water: a slab for each run of cells in a row that is not void, its
        // top at the ground's height, and the water surface showing between them.
        Transform* worldRoot = world.ground->transform().parent();
        GameObject& decks = GameObject::Create("Decks");
        decks.transform().SetParent(worldRoot, false);
        for (int row = 0; row < level.grid.height; ++row) {
            for (int col = 0; col < level.grid.width;) {
                if (level.grid.At(col, row) == ' ') {
                    ++col;
                    continue;
                }
                const int first = col;
                while (col < level.grid.width && level.grid.At(col, row) != ' ') ++col;
                const Vector3 centre =
                    (level.CellCenter(first, row) + level.CellCenter(col - 1, row)) * 0.5f;
                AddShape(decks, PrimitiveType::Box, centre - Vector3(0.0f, kDeckDepth * 0.5f, 0.0f),
                         Vector3((col - first) * cs, kDeckDepth, cs), ground, "Deck");
            }
        }
    } else {
        // The ground is scaled to the arena; the plane is ten units a side.
        AddShape(*world.ground, PrimitiveType::Plane, Vector3(0.0f), Vector3(0.1f, 1.0f, 0.1f),
                 ground, "Surface");
    }

    auto wall = Material::Create(scheme.wall, TextureKind::Noise, "Wall");
    for (const Ref<BoxCollider>& w : world.walls) {
        const Vector3 size(w->size().x, kDrawnWallHeight, w->size().z);
        const Vector3 lowered = w->center() + Vector3(0.0f, (size.y - w->size().y) * 0.5f, 0.0f);
        AddShape(w->gameObject(), PrimitiveType::Box, lowered, size, wall).fadeWhenInTheWay = true;
    }
    // The void is a low, dark slab; on water maps it is the open water, which the level's water
    // surface draws.
    auto edge =
        Material::Create(scheme.sky * 0.55f + Vector4(0, 0, 0, 0.45f), TextureKind::None, "Edge");
    for (const Ref<BoxCollider>& e : world.edges) {
        if (level.water) break;
        const Vector3 size(e->size().x, 0.04f, e->size().z);
        AddShape(e->gameObject(), PrimitiveType::Box,
                 Vector3(0.0f, -e->transform().position().y + 0.02f, 0.0f), size, edge);
    }

    auto leaf = Material::Create({0.62f, 0.42f, 0.26f, 1}, TextureKind::Stripes, "Door");
    for (const Ref<GameObject>& door : world.doors) {
        for (const char* side : {"LeafLeft/Panel", "LeafRight/Panel"}) {
            if (Transform* t = door->transform().Find(side)) {
                auto& panel = t->gameObject().AddComponent<MeshRenderer>(PrimitiveType::Box);
                panel.SetSharedMaterial(leaf);
                // A leaf swung open beside a player in the doorway stands in the camera's way.
                panel.fadeWhenInTheWay = true;
                t->SetLocalPosition(t->localPosition() +
                                    Vector3(0.0f, kDrawnWallHeight * 0.5f, 0.0f));
            }
        }
    }
    auto portal = Material::Create({0.55f, 0.35f, 0.95f, 0.8f}, TextureKind::None, "Portal");
    portal->emission = 0.6f;
    for (const Ref<GameObject>& p : world.portals) {
        AddShape(*p, PrimitiveType::Cylinder, Vector3(0, 0.03f, 0),
                 Vector3(0.8f * cs, 0.03f, 0.8f * cs), portal);
    }
    auto paint = Material::Create(kPaintColor, TextureKind::Noise, "Paint");
    for (const Ref<GameObject>& p : world.paints) {
        AddShape(*p, PrimitiveType::Cylinder, Vector3(0, 0.02f, 0),
                 Vector3(0.9f * cs, 0.02f, 0.9f * cs), paint);
    }
    auto gold = Material::Create({1.0f, 0.82f, 0.20f, 1}, TextureKind::None, "Coin");
    gold->emission = 0.25f;
    for (const Ref<GameObject>& c : world.coins) {
        AddShape(*c, PrimitiveType::Cylinder, Vector3(0, 0.45f, 0), Vector3(0.45f, 0.06f, 0.45f),
                 gold);
    }
    auto chest = Material::Create({0.60f, 0.38f, 0.20f, 1}, TextureKind::Stripes, "Chest");
    for (const Ref<GameObject>& c : world.chests) {
        AddShape(*c, PrimitiveType::Box, Vector3(0, 0.3f, 0), Vector3(0.7f * cs, 0.6f, 0.5f * cs),
                 chest);
        AddShape(*c, PrimitiveType::Box, Vector3(0, 0.45f, -0.26f * cs),
                 Vector3(0.15f, 0.15f, 0.05f), gold);
    }
    auto speed = Material::Create({0.25f, 0.90f, 0.55f, 1}, TextureKind::None, "Speed");
    auto ghost = Material::Create({0.70f, 0.85f, 1.0f, 0.7f}, TextureKind::None, "Ghost");
    speed->emission = ghost->emission = 0.4f;
    for (const Ref<GameObject>& p : world.pickUps) {
        const bool fast = p->name() == "SpeedPickUp";
        AddShape(*p, PrimitiveType::Sphere, Vector3(0, 0.5f, 0), Vector3(0.5f),
                 fast ? speed : ghost);
    }
    return {ground, wall};
}

// A character: the root carries what the round attaches to it; the model is its own child so
// it can be scaled or hidden alone.
GameObject& Figure(const std::string& name, const std::string& tag, const Vector3& at,
                   const Vector4& body) {
    GameObject& o = GameObject::Create(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    GameObject& model = Child(o, "Model");
    model.AddComponent<Animator>("Idle");
    SkinnedMeshRenderer& figure = model.AddComponent<SkinnedMeshRenderer>();
    figure.SetSharedMaterial(Material::Create(body));
    // Where a hat goes: it bobs and turns with the head.
    figure.headBone = &Child(model, "HeadBone").transform();
    return o;
}

// Plain-skin colours: every character that puts on skin 0, and the player, takes its own.
constexpr Vector4 kPalette[] = {
    {0.62f, 0.90f, 0.70f, 1}, {0.78f, 0.66f, 0.94f, 1}, {0.98f, 0.76f, 0.60f, 1},
    {0.56f, 0.80f, 0.98f, 1}, {0.98f, 0.94f, 0.52f, 1}, {0.98f, 0.56f, 0.52f, 1},
    {0.90f, 0.80f, 0.62f, 1}, {0.96f, 0.66f, 0.80f, 1}, {0.48f, 0.90f, 0.88f, 1},
    {0.70f, 0.72f, 0.98f, 1}, {0.74f, 0.94f, 0.44f, 1}, {0.98f, 0.64f, 0.44f, 1},
    {0.84f, 0.94f, 0.98f, 1}, {0.96f, 0.90f, 0.78f, 1},
};

// A level character with a model per catalogue skin under child 0, all off: its looks pick
// one. Skin 0 is the plain one the palette colours.
GameObject& Character(const std::string& name, const Vector3& at,
                      const std::vector<SkinItem>& wardrobe) {
    GameObject& o = GameObject::Create(name);
    o.SetTag("Hider");
    o.transform().SetPosition(at);
    GameObject& skins = Child(o, "Skins");
    for (const SkinItem& skin : wardrobe) {
        GameObject& model = Child(skins, "Skin " + std::to_string(skin.id), Vector3(0.0f), false);
        model.AddComponent<Animator>("Idle");
        ItemDressing::DressSkin(model.AddComponent<SkinnedMeshRenderer>(), skin);
    }
    return o;
}

LevelStage BuildStage(const LevelData& level, const Scheme& scheme) {
    GameObject& sun = GameObject::Create("Directional Light");
    sun.AddComponent<Light>(LightType::Directional).intensity = 1.05f;
    sun.transform().SetRotation(Math::Euler({55.0f, -35.0f, 0.0f}));

    RenderSettings& settings = RenderSettings::Get();
    settings.fog = true;
    settings.fogColor = scheme.sky;
    const float extent = std::max(level.groundSize.x, level.groundSize.y);
    settings.fogStartDistance = extent * 0.9f;
    settings.fogEndDistance = extent * 2.5f + 20.0f;

    LevelStage stage;
    stage.player = &Figure("Player", "Player", level.playerStart, {0.97f, 0.97f, 0.97f, 1});
    const std::vector<SkinItem>& wardrobe = ShippedCatalog().skins;
    for (size_t i = 0; i < level.characterSpawns.size(); ++i) {
        GameObject& c =
            Character("Enemy " + std::to_string(i + 1), level.characterSpawns[i], wardrobe);
        // Face the middle of the arena, as if looking around before the round.
        const Vector3 towards = -level.characterSpawns[i];
        if (glm::length(towards) > 0.01f) c.transform().SetRotation(Math::LookRotation(towards));
        stage.characters.emplace_back(c);
    }
    stage.palette.assign(std::begin(kPalette), std::end(kPalette));
    // Skin 11's body: a deep teal, never the near-black that reads as the seeker's.
    stage.seekerVariant = Material::Create(Vector4(0.16f, 0.46f, 0.58f, 1.0f));

    GameObject* camera = GameObject::FindWithTag("MainCamera");
    if (!camera) {
        camera = &GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
    }
    camera->AddComponent<Camera>().backgroundColor = scheme.sky;
    camera->AddComponent<CameraBrain>();
    return stage;
}
}  // namespace

LevelStage DressLevel(const LevelData& level, const LevelWorld& world) {
    const Scheme& scheme = kSchemes[static_cast<size_t>(level.colorScheme) % std::size(kSchemes)];
    Materials shared = DressWorld(level, world, scheme);
    LevelStage stage = BuildStage(level, scheme);
    stage.groundMaterial = std::move(shared.ground);
    stage.wallMaterial = std::move(shared.wall);
    // Each play draws one of three schemes, the level's own and the third and fifth after it,
    // so a replay looks new.
    for (size_t offset : {0u, 3u, 5u}) {
        const Scheme& s =
            kSchemes[(static_cast<size_t>(level.colorScheme) + offset) % std::size(kSchemes)];
        stage.schemes.push_back({s.wall, level.water ? kSand : s.ground, s.wall, s.sky});
    }
    return stage;
}

}  // namespace hideout
