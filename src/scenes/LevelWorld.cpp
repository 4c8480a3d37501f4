#include "scenes/LevelWorld.h"

#include <string>

#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/ChildObject.h"
#include "scenes/LevelPiece.h"
#include "scenes/LevelSettings.h"

namespace hideout {

namespace {
// Trigger volumes reach a little above the ground so that a character's colliders, which
// stand on it, always overlap them; height is ignored by the planar physics anyway.
constexpr float kVolumeHeight = 2.0f;

GameObject& Piece(GameObject& parent, const std::string& name, const Vector3& localPosition,
                  LevelPiece::Kind kind, int index) {
    GameObject& o = Child(parent, name, localPosition);
    o.SetStatic(true);
    // Seekers look straight through doorways, puddles and coins.
    o.SetLayer(kPieceLayer);
    o.AddComponent<LevelPiece>(kind, index);
    return o;
}

// The box is raised by half its height so that it stands on the object's position: a height of 2
// puts the centre at 1 and the volume from 0 to 2.
void AddTriggerBox(GameObject& o, const Vector3& size) {
    o.AddComponent<BoxCollider>(size, Vector3(0.0f, size.y * 0.5f, 0.0f)).SetTrigger(true);
}

void AddTriggerCircle(GameObject& o, float radius) {
    o.AddComponent<SphereCollider>(radius).SetTrigger(true);
}

BoxCollider& AddSolidBox(GameObject& parent, const std::string& name, const LevelBox& box) {
    GameObject& o = Child(parent, name, box.center);
    o.SetStatic(true);
    return o.AddComponent<BoxCollider>(box.size);
}
}  // namespace

LevelWorld BuildLevelWorld(const LevelData& level) {
    LevelWorld world;
    const float cs = level.cellSize;
    GameObject& root = GameObject::Create("World");
    root.SetStatic(true);
    root.AddComponent<LevelSettings>(level);

    GameObject& ground = Child(root, "Ground");
    ground.SetTag("Ground");
    ground.SetStatic(true);
    ground.transform().SetLocalScale(Vector3(level.groundSize.x, 1.0f, level.groundSize.y));
    world.ground = ground;

    GameObject& walls = Child(root, "Walls");
    for (const LevelBox& box : level.walls)
        world.walls.emplace_back(AddSolidBox(walls, "Wall", box));
    for (const LevelBox& box : level.voids)
        world.edges.emplace_back(AddSolidBox(walls, "Edge", box));
    // The rim's walls are walls like the rest (drawn, switched by a boost); these boxes over
    // them are never switched, so walking through walls never leads off the arena.
    for (const LevelBox& box : level.rim) world.rim.emplace_back(AddSolidBox(walls, "Rim", box));

    for (const LevelDoor& door : level.doors) {
        const bool alongX = door.wallAxis == DoorAxis::X;
        GameObject& o = Piece(root, "Door", door.position, LevelPiece::Kind::Door, alongX ? 1 : 2);
        // The volume covers the opening and a cell on each side, so a character is inside it
        // before it reaches the leaves.
        const Vector3 size = alongX ? Vector3(door.width, kVolumeHeight, 3.0f * cs)
                                    : Vector3(3.0f * cs, kVolumeHeight, door.width);
        AddTriggerBox(o, size);
        // Each leaf turns on a hinge at its end of the doorway; its panel reaches from there
        // to the middle.
        const Vector3 axis = alongX ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            GameObject& leaf =
                Child(o, side == 0 ? "LeafLeft" : "LeafRight", axis * (sign * door.width * 0.5f));
            GameObject& panel = Child(leaf, "Panel", axis * (-sign * door.width * 0.25f));
            panel.transform().SetLocalScale(
                alongX ? Vector3(door.width * 0.5f, kDrawnWallHeight, 0.15f * cs)
                       : Vector3(0.15f * cs, kDrawnWallHeight, door.width * 0.5f));
        }
        world.doors.emplace_back(o);
    }
    for (const LevelPortal& portal : level.portals) {
        GameObject& o = Piece(root, "Portal " + std::to_string(portal.pair), portal.position,
                              LevelPiece::Kind::Portal, portal.pair);
        AddTriggerCircle(o, 0.4f * cs);
        world.portals.emplace_back(o);
    }
    for (const Vector3& at : level.paints) {
        GameObject& o = Piece(root, "Paint", at, LevelPiece::Kind::Paint, 0);
        AddTriggerBox(o, Vector3(cs, kVolumeHeight, cs));
        world.paints.emplace_back(o);
    }
    for (const Vector3& at : level.coins) {
        GameObject& o = Piece(root, "Coin", at, LevelPiece::Kind::Coin, 0);
        AddTriggerBox(o, Vector3(0.6f * cs, kVolumeHeight, 0.6f * cs));
        world.coins.emplace_back(o);
    }
    for (const Vector3& at : level.chests) {
        GameObject& o = Piece(root, "Chest", at, LevelPiece::Kind::Chest, 0);
        AddTriggerBox(o, Vector3(0.8f * cs, kVolumeHeight, 0.8f * cs));
        world.chests.emplace_back(o);
    }
    for (const LevelPickUp& pickUp : level.pickUps) {
        const bool speed = pickUp.kind == PickUpKind::Speed;
        // The boost sits on a child: taking it switches off the whole pick-up.
        GameObject& o = Child(root, speed ? "SpeedPickUp" : "WallPickUp", pickUp.position);
        o.SetStatic(true);
        GameObject& buff =
            Piece(o, "Buff", Vector3(0.0f),
                  speed ? LevelPiece::Kind::SpeedPickUp : LevelPiece::Kind::WallPickUp, 0);
        AddTriggerCircle(buff, 0.4f * cs);
        world.pickUps.emplace_back(o);
    }
    world.playerSpawn =
        Piece(root, "PlayerSpawn", level.playerStart, LevelPiece::Kind::PlayerSpawn, 0);
    for (size_t i = 0; i < level.characterSpawns.size(); ++i) {
        world.characterSpawns.emplace_back(Piece(root, "CharacterSpawn", level.characterSpawns[i],
                                                 LevelPiece::Kind::CharacterSpawn,
                                                 static_cast<int>(i)));
    }
    return world;
}

}  // namespace hideout
