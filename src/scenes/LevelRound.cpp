#include "scenes/LevelRound.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ai/EnemyColorManager.h"
#include "ai/EnemyController.h"
#include "ai/FoundPop.h"
#include "economy/StoredValues.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Render.h"
#include "player/PlayerController.h"
#include "player/Sight.h"
#include "player/SkillManager.h"
#include "player/WallManager.h"
#include "round/BackKey.h"
#include "round/Counter.h"
#include "round/GameManager.h"
#include "scenes/ChildObject.h"
#include "scenes/LevelClues.h"
#include "scenes/LevelHud.h"
#include "scenes/LevelObjects.h"
#include "scenes/LevelPet.h"
#include "scenes/PersistentObjects.h"
#include "services/ads/RZAdsControll.h"
#include "world/AudioManager.h"
#include "world/CameraLookAt.h"
#include "world/CameraManager.h"
#include "world/ChangeColor.h"
#include "world/ShotFraming.h"
#include "world/SlowMotion.h"

namespace hideout {

namespace {

// Room a character keeps around its body when it steers past another, in units.
constexpr float kPersonalSpace = 0.2f;
// How fast a character gets to speed and brakes, in units per second squared.
constexpr float kCharacterAcceleration = 12.0f;

constexpr const char* kRescueEffect = "Effects/Recuse";

// Every seeker's sight: nine rays over 96 degrees, reaching 5.5 units, 8 with the boost.
constexpr float kSightAngle = 60.0f;
constexpr int kSightRays = 5;
constexpr float kSightReach = 5.5f;
constexpr float kSightReachBoosted = 8.0f;

void Shape(GameObject& o, PrimitiveType shape, const Vector3& scale, const Vector4& color) {
    o.transform().SetLocalScale(scale);
    auto material = Material::Create(color);
    material->emission = 0.3f;
    o.AddComponent<MeshRenderer>(shape).SetSharedMaterial(std::move(material));
}

ParticleSystem& Effect(GameObject& parent, const std::string& name, ParticleKind kind,
                       const Vector4& color, bool active) {
    GameObject& o = Child(parent, name, Vector3(0.0f, 1.0f, 0.0f), active);
    auto& particles = o.AddComponent<ParticleSystem>(kind);
    particles.color = color;
    return particles;
}

// The countdown shows its seconds here, above the head; hidden until it runs.
void CounterLabel(GameObject& character) {
    GameObject& o = Child(character, "CounterLabel", Vector3(0.0f, 3.2f, 0.0f));
    auto& label = o.AddComponent<TextMesh>();
    label.characterSize = 1.1f;
    label.color = Vector4(1.0f, 0.85f, 0.2f, 1.0f);
    label.SetEnabled(false);
}

// What every character and the player carry beyond their model (child 0): the sight object
// (child 1, switched on when its owner starts seeking), the countdown label and the particle
// shown when caught.
Sight& CharacterParts(GameObject& character) {
    GameObject& eye = Child(character, "Sight", Vector3(0.0f, 1.0f, 0.0f), false);
    Sight& sight = eye.AddComponent<Sight>();
    // Walls and the hiding player on the default layer, the AI hiders on theirs; never the
    // level's trigger volumes.
    sight.mask = LayerMask::Bit(0) | LayerMask::Bit(9);
    sight.angle = kSightAngle;
    sight.countOfRays = kSightRays;
    sight.viewDistanceUpdate = kSightReachBoosted;
    sight.angleUpdate = kSightAngle;
    Light& fan = eye.AddComponent<Light>(LightType::Spot);
    fan.range = kSightReach;
    // As wide as the outermost rays.
    fan.spotAngle = 2.0f * kSightAngle * static_cast<float>(kSightRays - 1) / kSightRays;
    fan.color = Vector4(1.0f, 0.92f, 0.45f, 1.0f);
    sight.light = &fan;
    CounterLabel(character);
    Effect(character, "CaughtParticle", ParticleKind::Sparkles, Vector4(1.0f, 0.9f, 0.4f, 1.0f),
           false);
    return sight;
}

// The round's marks on a character or the player, all off until the round needs them.
struct RoleEffects {
    Ref<GameObject> water;
    Ref<GameObject> aura;
    Ref<GameObject> cage;
    Ref<GameObject> help;
    Ref<GameObject> seeker;
};

RoleEffects BuildRoleEffects(GameObject& character) {
    RoleEffects effects;
    GameObject& water = Child(character, "EffectWater", Vector3(0.0f, 0.05f, 0.0f), false);
    Shape(water, PrimitiveType::Cylinder, Vector3(1.4f, 0.02f, 1.4f), {0.8f, 0.95f, 1.0f, 0.6f});
    effects.water = &water;
    GameObject& aura = Child(character, "AuraSeek", Vector3(0.0f, 0.03f, 0.0f), false);
    Shape(aura, PrimitiveType::Cylinder, Vector3(1.6f, 0.02f, 1.6f), {1.0f, 0.25f, 0.2f, 0.45f});
    effects.aura = &aura;
    GameObject& cage = Child(character, "Cage", Vector3(0.0f, 1.1f, 0.0f), false);
    Shape(cage, PrimitiveType::Box, Vector3(1.3f, 2.3f, 1.3f), {0.6f, 0.65f, 0.75f, 0.45f});
    effects.cage = &cage;
    GameObject& help = Child(character, "EffectHelp", Vector3(0.0f, 2.9f, 0.0f), false);
    help.AddComponent<TextMesh>("HELP!").color = Vector4(1.0f, 0.3f, 0.3f, 1.0f);
    effects.help = &help;
    effects.seeker = &Effect(character, "EffectSeeker", ParticleKind::Sparkles,
                             Vector4(1.0f, 0.35f, 0.3f, 1.0f), false)
                          .gameObject();
    return effects;
}

void BuildPlayer(const LevelData& level, GameObject& player) {
    Sight& sight = CharacterParts(player);
    auto& mover = player.AddComponent<CharacterController>();
    mover.radius = level.agentRadius;
    player.AddComponent<CapsuleCollider>().SetRadius(level.agentRadius);
    const RoleEffects effects = BuildRoleEffects(player);

    // The player's own mark in both roles: a bright ring on the floor (a lit rim around a
    // darker middle) that no other character wears.
    auto rim = Material::Create(Vector4(0.20f, 1.0f, 0.50f, 0.95f), TextureKind::None, "Marker");
    rim->emission = 0.7f;
    auto middle =
        Material::Create(Vector4(0.06f, 0.30f, 0.16f, 0.55f), TextureKind::None, "MarkerMiddle");
    GameObject& marker = Child(player, "PlayerMarker", Vector3(0.0f, 0.02f, 0.0f));
    marker.transform().SetLocalScale(Vector3(1.5f, 0.01f, 1.5f));
    marker.AddComponent<MeshRenderer>(PrimitiveType::Cylinder).SetSharedMaterial(rim);
    GameObject& inner = Child(marker, "Middle", Vector3(0.0f, 0.5f, 0.0f));
    inner.transform().SetLocalScale(Vector3(0.78f, 1.0f, 0.78f));
    inner.AddComponent<MeshRenderer>(PrimitiveType::Cylinder).SetSharedMaterial(middle);

    PlayerController& controller = player.AddComponent<PlayerController>();
    GameObject& model = player.transform().GetChild(0)->gameObject();
    controller.animatorsSkin = {Ref<Animator>(model.GetComponent<Animator>())};
    controller.skinnedMeshRenderers = {Ref<Renderer>(model.GetComponent<SkinnedMeshRenderer>())};
    // Walking through walls shows as a pale, see-through body.
    controller.materialIgnoredWall = {
        Material::Create(Vector4(0.70f, 0.85f, 1.0f, 0.45f), TextureKind::None, "IgnoredWall")};
    controller.characterController = &mover;
    controller.sight = &sight;
    controller.effectWater = effects.water;
    controller.auraSeek = effects.aura;
    controller.cage = effects.cage;
    controller.effectHelp = effects.help;
    controller.effectSeeker = effects.seeker;
    controller.effectHide = &Effect(player, "EffectHide", ParticleKind::Sparkles,
                                    Vector4(0.4f, 0.8f, 1.0f, 1.0f), false)
                                 .gameObject();
    Resources::Register(kRescueEffect, [](GameObject& root) {
        root.AddComponent<ParticleSystem>(ParticleKind::Sparkles).color =
            Vector4(0.5f, 1.0f, 0.6f, 1.0f);
    });
    controller.effectRecuse = Resources::Load(kRescueEffect);
}

// The "found" word and floor sweep, switched on with the catch effect it hangs from; both
// hidden until a catch plays them.
void BuildFoundPop(GameObject& character) {
    Transform* effect = character.transform().Find("CaughtParticle");
    if (!effect) return;
    GameObject& pop = Child(effect->gameObject(), "FoundPop", Vector3(0.0f, -1.0f, 0.0f));
    FoundPop& found = pop.AddComponent<FoundPop>();
    auto& word = Child(pop, "Word", Vector3(0.0f, 3.4f, 0.0f)).AddComponent<TextMesh>();
    word.SetEnabled(false);
    found.word = &word;
    GameObject& ring = Child(pop, "Ring", Vector3(0.0f, 0.04f, 0.0f));
    // The tally's red, not the fan's yellow: the sweep must stand out from the sight on the
    // floor and points to the dot that fills with it.
    Shape(ring, PrimitiveType::Cylinder, Vector3(0.4f, 0.01f, 0.4f), {0.95f, 0.25f, 0.25f, 0.85f});
    auto& glow = *ring.GetComponent<MeshRenderer>();
    glow.sharedMaterial()->emission = 0.9f;
    glow.SetEnabled(false);
    found.ring = &glow;
}

void BuildCharacter(const LevelData& level, const LevelStage& stage, GameObject& character) {
    CharacterParts(character);
    AddDustCloud(character, stage.groundMaterial);
    // After the countdown label: the countdown writes on the first label it finds.
    GameObject& tag = Child(character, "TextName", Vector3(0.0f, 2.2f, 0.0f));
    auto& name = tag.AddComponent<TextMesh>();
    name.characterSize = 0.42f;
    tag.AddComponent<CameraLookAt>();
    const RoleEffects effects = BuildRoleEffects(character);
    character.AddComponent<CapsuleCollider>().SetRadius(level.agentRadius);
    auto& agent = character.AddComponent<NavMeshAgent>();
    // Characters keep a little room between them, as people do: two hiders that brush past
    // each other read as one, and one dust cloud gives both away.
    agent.radius =
        std::min(level.agentRadius + kPersonalSpace, NavMeshBuildSettings{}.maxAgentRadius);
    // Up to speed in under a third of a second, as a person breaks into a run: turned round by
    // a new destination, an agent with the engine's default took half a second at a crawl.
    agent.acceleration = kCharacterAcceleration;

    EnemyController& looks = character.AddComponent<EnemyController>();
    for (Transform* skin : character.transform().GetChild(0)->children()) {
        looks.animatorsSkin.emplace_back(skin->gameObject().GetComponent<Animator>());
        looks.skinnedMeshRenderers.emplace_back(
            skin->gameObject().GetComponent<SkinnedMeshRenderer>());
    }
    looks.materialSeekerVariant = stage.seekerVariant;
    looks.textName = &name;
    looks.effectWater = effects.water;
    looks.effectSeeker = effects.seeker;
    looks.auraSeek = effects.aura;
    looks.cage = effects.cage;
    looks.effectHelp = effects.help;
}

AudioSource& Source(GameObject& board, const char* name, const char* clip, bool loop = false) {
    GameObject& o = Child(board, name);
    auto& source = o.AddComponent<AudioSource>();
    source.clip = ClipLibrary::Get(clip);
    source.loop = loop;
    return source;
}

void BuildSoundBoard(int levelNumber) {
    GameObject& board = GameObject::Create("AudioManager");
    AudioManager& sound = board.AddComponent<AudioManager>();
    const std::string music = "Music" + std::to_string(levelNumber % 3);
    sound.backgroundMusic = &Source(board, "BackgroundMusic", music.c_str(), true);
    sound.tokenSound = &Source(board, "TokenSound", "Coin");
    sound.levelClearedSound = &Source(board, "LevelClearedSound", "LevelCleared");
    sound.deathSound = &Source(board, "DeathSound", "Death");
    sound.buttonClickSound = &Source(board, "ButtonClickSound", "ButtonClick");
    sound.skinSwitchSound = &Source(board, "SkinSwitchSound", "SkinSwitch");
    sound.notEnoughTokenSound = &Source(board, "NotEnoughTokenSound", "NotEnoughCoins");
    sound.paintSound = &Source(board, "PaintSound", "Paint");
    sound.teleportSound = &Source(board, "TeleportSound", "Teleport");
    sound.doorSound = &Source(board, "DoorSound", "Door");
    sound.catchedSound = &Source(board, "CatchedSound", "Catch");
    sound.countdownSound = &Source(board, "CountdownSound", "Countdown");
    sound.releaseSound = &Source(board, "ReleaseSound", "Release");
    sound.purchaseSound = &Source(board, "PurchaseSound", "Purchase");
    sound.coinTickSound = &Source(board, "CoinTickSound", "CoinTick");
}

// The shots the round's framing looks after.
struct RigShots {
    std::vector<Ref<VirtualCamera>> underHud;
    std::vector<Ref<VirtualCamera>> withSeeker;
};

// The shots of the level, by the names the director asks for. "Far" opens the level. The
// round's shots are fitted to the arena: each shows a set depth of floor (the whole arena at
// most) and slides to keep its view on the floor, so no shot is mostly sky; the play shot
// stands high and wide so a hider sees the seeker coming, and stands back further to keep a
// seeker near the player in view; the close-up of a catch shows the seeker too. The player
// never rises into the band at the top of the screen where the clock and the tally sit.
RigShots BuildCameraRig(const LevelData& level, GameObject& player) {
    RigShots framed;
    GameObject& rig = GameObject::Create("CameraManager");
    rig.AddComponent<CameraManager>();
    const float depth = level.groundSize.y;
    const float play = std::clamp(depth * 0.95f, 8.0f, 18.0f);
    // A seeker this near is worth seeing coming; the sight reaches 5.5 (8 boosted).
    constexpr float kSeekerNear = 10.0f;
    // The play shots, in both roles, look down at 65 degrees from far enough back that a
    // portrait screen shows 13.5 m of floor across its middle (12 m or more where the player
    // stands, lower on the screen), where the arena is deep enough to show that much without
    // running far past its ends: at most 1.2 times its depth is shown. Steeper, the figures
    // shrink to a blob; flatter, walls hide the floor behind them. They aim half a second
    // ahead of a running player, as much as 2.5 m, so more of where the player is going shows.
    constexpr float kPlayWidth = 13.5f;
    constexpr float kPlayDepthShare = 1.2f;
    constexpr float kLookAheadSeconds = 0.5f;
    constexpr float kLookAheadMax = 2.5f;
    const Vector3 kPreviewAim(0.0f, -0.7f, 0.0f);
    struct ShotSetting {
        const char* name;
        Vector3 offset;
        float fieldOfView;
        // Floor in view, along the arena's depth; 0: the offset as it stands.
        float groundDepth;
        // Most floor in view when it stands back to frame the seeker; 0: it does not.
        float seekerDepth;
        // Whether the player's head stays under the HUD at the top of the screen.
        bool underHud;
        int priority;
        // A play shot: as wide as kPlayWidth across where the player stands, looking ahead.
        bool play = false;
    };
    // clang-format off
    const ShotSetting shots[] = {
        // The opening shot is seen under the start panel, before the HUD is up.
        {"Far", {0.0f, 1.6f, -1.0f}, 60.0f, depth, 0.0f, false, 10},
        {"ClosePlayer", {0.0f, 2.15f, -1.0f}, 62.0f, play,
         std::clamp(depth * 1.2f, play, 22.0f), true, 0, true},
        {"PlayerSeek", {0.0f, 2.15f, -1.0f}, 62.0f, std::clamp(depth * 0.9f, 8.0f, 13.0f), 0.0f,
         true, 0, true},
        // The shop's preview: from the front, far enough back that the whole figure, hat and
        // all, stands between the shop's title and its tabs, aimed under the feet so that it
        // stands there.
        {"PlayerSkin", {0.0f, 3.6f, 7.5f}, 60.0f, 0.0f, 0.0f, false, 0},
        // The close-up looks down steeply: from there no wall stands between it and the player
        // or a seeker beside them.
        {"PlayerClosest", {0.0f, 6.0f, -2.0f}, 55.0f, 6.0f, 16.0f, true, 0},
    };
    // clang-format on
    for (const ShotSetting& setting : shots) {
        GameObject& o = Child(rig, setting.name);
        auto& shot = o.AddComponent<VirtualCamera>();
        shot.follow = Ref<Transform>(player.transform());
        shot.lookAt = Ref<Transform>(player.transform());
        shot.followOffset = setting.offset;
        shot.fieldOfView = setting.fieldOfView;
        shot.groundDepth = setting.groundDepth;
        shot.confineToGround = setting.groundDepth > 0.0f;
        shot.groundMin = -level.groundSize * 0.5f;
        shot.groundMax = level.groundSize * 0.5f;
        if (setting.underHud) framed.underHud.emplace_back(shot);
        if (std::string_view(setting.name) == "PlayerSkin") shot.lookAtOffset = kPreviewAim;
        if (setting.play) {
            shot.groundWidth = kPlayWidth;
            shot.widthDepthLimit = depth * kPlayDepthShare;
            shot.lookAhead = kLookAheadSeconds;
            shot.lookAheadMax = kLookAheadMax;
        }
        // A seeking player with a hat, the tallest figure the shots follow.
        shot.targetHeight = 2.8f;
        if (setting.seekerDepth > 0.0f) {
            shot.companionRange = kSeekerNear;
            shot.maxGroundDepth = setting.seekerDepth;
            framed.withSeeker.emplace_back(shot);
        }
        shot.SetPriority(setting.priority);
    }
    return framed;
}

// Last of all the level's parts, so that every part built before keeps the identity it has
// without it (trigger callbacks are ordered by it): the camera does not change the round.
void FrameShots(const RigShots& shots) {
    GameObject* rig = GameObject::Find("CameraManager");
    if (!rig) return;
    ShotFraming& framing = rig->AddComponent<ShotFraming>();
    framing.companionShots = shots.withSeeker;
    framing.hudShots = shots.underHud;
    // The shots keep the player under the clock and the tally.
    for (const char* piece : {"Canvas/Timer", "Canvas/HiderCounter/Dots"}) {
        if (GameObject* o = GameObject::Find(piece)) {
            if (auto* rect = o->GetComponent<RectTransform>()) framing.hudTop.emplace_back(*rect);
        }
    }
}

}  // namespace

void BuildLevelRound(const LevelData& level, const LevelWorld& world, const LevelStage& stage) {
    BuildPersistentObjects();
    GameObject::Create("RZAdsControll").AddComponent<RZAdsControll>();

    GameObject& manager = GameObject::Create("GameManager");
    GameManager& round = manager.AddComponent<GameManager>();
    manager.AddComponent<BackKey>();
    round.isWaterMap = level.water;
    round.targetCatchEnemy = level.targetCatchEnemy;
    // The walls step aside while the skins panel shows the player up close.
    round.wall = GameObject::Find("World/Walls");
    Counter& counter = GameObject::Create("Counter").AddComponent<Counter>();
    counter.timeToHide = level.timeToHide;

    SkillManager& skills = GameObject::Create("SkillManager").AddComponent<SkillManager>();
    WallManager& walls = GameObject::Create("WallManager").AddComponent<WallManager>();
    walls.colliders = world.walls;

    GameObject::Create("EnemyColorManager").AddComponent<EnemyColorManager>().colors =
        stage.palette;
    ChangeColor& colours = GameObject::Create("ChangeColor").AddComponent<ChangeColor>();
    colours.colorGrounds = stage.schemes;
    colours.materialGround = stage.groundMaterial;
    colours.materialWall = stage.wallMaterial;

    BuildSoundBoard(stored::CurrentLevel());
    BuildFootPrints(world, stage.groundMaterial);
    BuildLevelObjects(level, world);
    RigShots shots;
    if (stage.player) {
        BuildPlayer(level, *stage.player);
        BuildPet(level);
        shots = BuildCameraRig(level, *stage.player);
        // Confetti rains where the player stands when the round is won, wherever that is, and
        // a second, wider burst over the close-up fills the screen.
        GameObject& confetti = Child(*stage.player, "Confetti", Vector3(0.0f, 3.0f, 0.0f));
        confetti.SetTag("Confetti");
        confetti.AddComponent<ParticleSystem>(ParticleKind::Confetti);
        GameObject& overhead = Child(confetti, "ScreenConfetti", Vector3(0.0f, 3.0f, 0.0f));
        auto& rain = overhead.AddComponent<ParticleSystem>(ParticleKind::Confetti);
        rain.count = 140;
        rain.speed = 9.0f;
    }
    for (const Ref<GameObject>& character : stage.characters) {
        if (character) BuildCharacter(level, stage, *character);
    }
    // The catch's beats are made after every character: a particle system draws its bursts
    // by its creation number, so objects made earlier would move every dust cloud.
    if (stage.player) stage.player->AddComponent<SlowMotion>();
    for (const Ref<GameObject>& character : stage.characters) {
        if (character) BuildFoundPop(*character);
    }
    BuildLevelHud(level, round, counter, skills);
    FrameShots(shots);
}

}  // namespace hideout
