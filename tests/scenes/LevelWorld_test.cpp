/*
 * Checks that a parsed level turns into the right scene objects, colliders and navmesh. The
 * fixture parses a small map and builds it inside a registered scene, so its tests can compare the
 * LevelData with the returned LevelWorld and with what a search of the scene finds. The navmesh is
 * built from the LevelData, not from the scene objects. The two tests without the fixture go
 * through RegisterScenes, with an environment variable choosing the data directory, and cover a
 * load that works and one that finds no file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/Application.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "scenes/LevelNavMesh.h"
#include "scenes/LevelPiece.h"
#include "scenes/LevelSettings.h"
#include "scenes/LevelWorld.h"
#include "scenes/SceneList.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// A small level with one of everything: a door between two rooms, a portal pair, paint,
// a coin, a chest and both pick-ups.
constexpr const char* kTwoRooms = R"({
  "name": "Test Rooms", "water": false, "targetCatchEnemy": 2,
  "map": [
    "###########",
    "#P.~.#E.E.#",
    "#.c..D...1#",
    "#1.C.#E.S.#",
    "#W...#E.E.#",
    "###########"
  ]
})";

class LevelWorldBuild : public HeadlessFixture {
protected:
    // Parsing has to come before LoadNow, because loading scene 1 runs the lambda that reads the
    // level. Failures use EXPECT, since ASSERT contains a return statement and cannot be used in a
    // constructor.
    LevelWorldBuild() {
        std::string error;
        EXPECT_TRUE(ParseLevel(kTwoRooms, "rooms.json", level, error)) << error;
        AddScene(1, "Level 1", [this] { world = BuildLevelWorld(level); });
        LoadNow(1);
    }
    static int Count(LevelPiece::Kind kind) {
        int n = 0;
        for (LevelPiece* p : FindObjectsOfType<LevelPiece>()) n += p->kind == kind;
        return n;
    }
    LevelData level;
    LevelWorld world;
};

TEST_F(LevelWorldBuild, TheGroundIsTaggedCentredAndScaledToTheArena) {
    GameObject* ground = GameObject::FindWithTag("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground, world.ground.Get());
    EXPECT_EQ(ground->transform().position(), Vector3(0.0f));
    // The map is 11 characters wide and 6 rows high, and the scale equals those counts, so a cell
    // is one unit here.
    EXPECT_EQ(ground->transform().localScale(), Vector3(11.0f, 1.0f, 6.0f));
    ASSERT_NE(FindObjectOfType<LevelSettings>(), nullptr);
    EXPECT_EQ(FindObjectOfType<LevelSettings>()->level.targetCatchEnemy, 2);
}

TEST_F(LevelWorldBuild, EveryPieceOfTheMapBecomesAnObject) {
    EXPECT_EQ(world.walls.size(), level.walls.size());
    EXPECT_EQ(world.doors.size(), 1u);
    EXPECT_EQ(world.portals.size(), 2u);
    EXPECT_EQ(world.characterSpawns.size(), 5u);
    EXPECT_TRUE(world.playerSpawn);
    // The counts come from the characters of kTwoRooms. The five character spawns, for example,
    // are the E cells: two in the top room row, one in the third and two in the fourth.
    const std::pair<LevelPiece::Kind, int> table[] = {
        {LevelPiece::Kind::Door, 1},           {LevelPiece::Kind::Portal, 2},
        {LevelPiece::Kind::Paint, 1},          {LevelPiece::Kind::Coin, 1},
        {LevelPiece::Kind::Chest, 1},          {LevelPiece::Kind::SpeedPickUp, 1},
        {LevelPiece::Kind::WallPickUp, 1},     {LevelPiece::Kind::PlayerSpawn, 1},
        {LevelPiece::Kind::CharacterSpawn, 5},
    };
    for (const auto& [kind, count] : table) EXPECT_EQ(Count(kind), count) << int(kind);
    for (const Ref<GameObject>& portal : world.portals) {
        EXPECT_EQ(portal->GetComponent<LevelPiece>()->index, 1);
    }
    // The boost sits on a child, so that taking it can switch off the whole pick-up.
    for (const Ref<GameObject>& pickUp : world.pickUps) {
        EXPECT_EQ(pickUp->GetComponent<LevelPiece>(), nullptr);
        EXPECT_NE(pickUp->GetComponentInChildren<LevelPiece>(), nullptr);
    }
}

TEST_F(LevelWorldBuild, WallsAreSolidAndPiecesAreTriggers) {
    for (const Ref<BoxCollider>& wall : world.walls) EXPECT_FALSE(wall->isTrigger());
    for (Collider* c : FindObjectsOfType<Collider>()) {
        if (c->GetComponent<LevelPiece>()) {
            EXPECT_TRUE(c->isTrigger()) << c->gameObject().name();
        }
    }
    // A ray along the bottom row meets the wall between the rooms.
    RaycastHit hit;
    // Cells 3 and 4 of this row are open and the wall is cell 5, so the ray travels from the
    // centre of cell 2 to the near face of cell 5, half a unit before its centre: 2.5 units in
    // all.
    ASSERT_TRUE(Physics::Raycast(level.CellCenter(2, 4), Vector3(1, 0, 0), hit, 20.0f));
    EXPECT_NEAR(hit.point.x, level.CellCenter(5, 4).x - 0.5f, 1e-3);
    EXPECT_FALSE(hit.collider->isTrigger());
}

TEST_F(LevelWorldBuild, TheNavmeshJoinsTheRoomsThroughTheDoor) {
    std::string error;
    ASSERT_TRUE(NavMesh::Build(NavMeshSourceFor(level), NavMeshSettingsFor(level), error)) << error;
    NavMeshPath path;
    // Column 5 is wall in every row but the door's, so a complete path between the rooms shows
    // that the door cell counts as walkable.
    NavMesh::CalculatePath(level.playerStart, level.characterSpawns.back(), NavMesh::AllAreas,
                           path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The centre of a wall cannot be reached, so the path stops short of it and is reported as
    // partial.
    NavMesh::CalculatePath(level.playerStart, level.walls.front().center, NavMesh::AllAreas, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST(LevelScenes, EveryShippedLevelBuildsItsWorldAndNavmesh) {
    // Three parent steps lead from tests/scenes/ to the source root. The temporary path lives
    // until the end of the statement, and setenv makes its own copy of the text.
    setenv("HIDEOUT_DATA_DIR",
           (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data")
               .c_str(),
           1);
    Engine engine;
    LogCapture log;
    RegisterScenes();
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        engine.LoadSceneNow(level);
        EXPECT_EQ(SceneManager::GetActiveScene().name, LevelSceneName(level));
        EXPECT_NE(GameObject::FindWithTag("Ground"), nullptr);
        EXPECT_TRUE(NavMesh::IsBuilt());
    }
    EXPECT_TRUE(log.lines().empty());
    unsetenv("HIDEOUT_DATA_DIR");
}

TEST(LevelScenes, WithNoLevelFileAtAllTheSceneStaysEmptyAndTheAppStops) {
    setenv("HIDEOUT_DATA_DIR", "/nonexistent", 1);
    Engine engine;
    LogCapture log;
    RegisterScenes();
    engine.LoadSceneNow(3);
    EXPECT_EQ(GameObject::FindWithTag("Ground"), nullptr);
    EXPECT_FALSE(NavMesh::IsBuilt());
    // One line names the file that was tried and the second announces the stop, so the count also
    // rules out further messages.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.Count("/nonexistent/levels/level_03.json"), 1);
    EXPECT_EQ(log.lines()[1].text, "no level could be loaded; stopping");
    EXPECT_TRUE(Application::isQuitRequested());
    // The quit request is static state that outlives the engine, so it is cleared for the tests
    // that follow.
    Application::Reset();
    unsetenv("HIDEOUT_DATA_DIR");
}

}  // namespace
}  // namespace hideout::test
