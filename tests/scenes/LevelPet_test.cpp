/*
 * Runs the pet that trails the player through real level scenes, headless and frame by frame. Each
 * test stores the level and the pet id in an in-memory preferences store, loads the scene and then
 * reads the live player, pet and round objects through their static instances. Those instances
 * belong to the loaded scene, so the helpers that open a level have to run before the ones that
 * read positions. Movement comes from injected pointer input or from placing objects directly, and
 * the checks look at navmesh position, state changes, animation flags and stored coins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/PetController.h"
#include "economy/GlobalConfig.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneList.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"
#include "world/Door.h"
#include "world/Token.h"

namespace hideout::test {
namespace {

// The pet in use on the real level scenes.
class LevelPetTest : public HeadlessFixture {
protected:
    LevelPetTest() {
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
    }
    // PlayerPrefs is handed a raw pointer and the fixture owns the store. This body runs before
    // the members are destroyed, so the static pointer is cleared while the store still exists.
    ~LevelPetTest() override { PlayerPrefs::SetStore(nullptr); }

    // Opens `level` on its start panel with pet `pet` in use (-1: none).
    void OpenWithPet(int level, int pet) {
        // Both values go in before the load, so the scene finds them as it comes up.
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        PlayerPrefs::SetInt("User_Data_UsedPet", pet);
        LoadNow(GameManager::SceneIndexForLevel(level));
        Step();
        ASSERT_TRUE(GameManager::Instance);
        ASSERT_TRUE(PlayerController::Instance);
        ASSERT_TRUE(PetController::Instance());
    }
    // Then takes the Hide role with a player nobody catches.
    void HideWithPet(int level, int pet) {
        OpenWithPet(level, pet);
        GameManager::Instance->StartHiding();
        // Set before the next frame is stepped, so the round has no frame in which the player
        // could be caught.
        PlayerController::Instance->isInvisible = true;
        Step();
    }

    static PetController& Pet() { return *PetController::Instance(); }
    static Vector3 PlayerAt() { return PlayerController::Instance->transform().position(); }
    // Ground distance only, height is left out: offsets of 3 in x and 4 in z give 5 whatever the
    // two y values are.
    static float Apart() {
        const Vector3 a = PlayerAt(), b = Pet().transform().position();
        return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
    }
    // Asks for both the agent's own flag and a mesh point within 0.05 of the transform, so a body
    // that drifted away from its agent fails too.
    static bool PetOnTheMesh() {
        Vector3 onMesh;
        const Vector3 at = Pet().transform().position();
        return Pet().meshAgent->isOnNavMesh() && NavMesh::SamplePosition(at, 0.05f, onMesh);
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

TEST_F(LevelPetTest, ThePetInUseFollowsTheDraggedPlayerOnTheNavmeshAndStaysClose) {
    HideWithPet(1, 1);
    PetController& pet = Pet();
    ASSERT_TRUE(pet.petModeling->gameObject().activeInHierarchy());
    ASSERT_NE(pet.petModeling->creature(), nullptr);
    EXPECT_EQ(pet.state->currentStateName(), "PetFollowPlayerState");
    const float followDistance = glm::length(pet.offsetFollow);

    // Across the arena by dragging, as a thumb would: down out of the booth the player starts
    // in, left along the wall, up, then right along the far side.
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    const Vector3 start = PlayerAt();
    // Both flags gather over all 240 dragged frames, so a single bad frame is kept and reported
    // once after the loop.
    bool offMesh = false;
    bool ranWithThePlayer = false;
    for (const Vector2 way : {Vector2(0, -1), Vector2(-1, 0), Vector2(0, 1), Vector2(1, 0)}) {
        Input::InjectPointerDown(centre);
        Step();
        for (int frame = 0; frame < 60; ++frame) {
            // On a 540 by 960 screen the centre is (270, 480), so the leg to the left holds the
            // pointer at (150, 480).
            Input::InjectPointerMove(centre + way * 120.0f);
            Step();
            offMesh = offMesh || !PetOnTheMesh();
            ranWithThePlayer = ranWithThePlayer || pet.petModeling->modelAnimator->GetBool("Run");
        }
        // Lifting the pointer ends this drag, and the next leg presses at the centre again.
        Input::InjectPointerUp();
        Step();
    }
    // Without real movement the navmesh check would pass for a pet that never had to go anywhere.
    EXPECT_GT(glm::distance(PlayerAt(), start), 3.0f) << "the player went somewhere";
    EXPECT_FALSE(offMesh);
    EXPECT_TRUE(ranWithThePlayer);

    StepSeconds(2.0);
    EXPECT_LE(Apart(), followDistance + 0.35f);
    EXPECT_TRUE(PetOnTheMesh());
    EXPECT_FALSE(pet.petModeling->modelAnimator->GetBool("Run")) << "it stands with the player";
}

TEST_F(LevelPetTest, ThePetIsOnlySeenItTouchesNothingAndNoRayStopsAtIt) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath(6), level, error)) << error;
    OpenWithPet(6, 2);  // before a role: no character roams through the doors
    // Both reads of the balance use the same default of 10, so a key that was never stored
    // compares equal.
    const int balance = PlayerPrefs::GetInt("Token", 10);
    PetController& pet = Pet();
    pet.meshAgent->SetStopped(true);  // it stays where it is put instead of running back
    // Put onto a coin, into a portal and through a door cell: nothing pays, carries it
    // away or swings.
    struct Stop {
        int col, row;
    };
    for (const Stop stop : {Stop{7, 11}, Stop{1, 11}, Stop{9, 4}}) {
        SCOPED_TRACE(testing::Message() << "cell " << stop.col << "," << stop.row);
        const Vector3 cell = level.CellCenter(stop.col, stop.row);
        pet.transform().SetPosition(cell);
        StepSeconds(0.5);
        EXPECT_LT(glm::distance(Vector2(pet.transform().position().x, pet.transform().position().z),
                                Vector2(cell.x, cell.z)),
                  1.0f);
        // A seeker's ray through the pet goes on past it.
        RaycastHit hit;
        // The ray starts one unit to the side and runs two units along x, from x - 1 to x + 1, so
        // it crosses the middle of the cell where the pet was put.
        const Vector3 eye = cell + Vector3(-1.0f, 1.0f, 0.0f);
        // Hitting nothing passes, and so does hitting a door or wall. Only a collider on the pet
        // or on one of its children fails.
        if (Physics::Raycast(eye, Vector3(1, 0, 0), hit, 2.0f, ~0u)) {
            EXPECT_EQ(hit.collider->gameObject().GetComponentInParent<PetController>(), nullptr);
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 10), balance);
    for (Door* door : FindObjectsOfType<Door>()) EXPECT_EQ(door->anims.at(0)->time(), 0.0f);
}

TEST_F(LevelPetTest, TheRoundStartSwitchesThePetIntoFollowingOnlyWhenOneIsInUse) {
    for (const int pet : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "pet " << pet);
        OpenWithPet(2, pet);
        std::vector<std::string> switches;
        // Added after the level is up, so the list holds only the switches made by the round
        // start.
        Pet().state->stateChanged.Add([&](StateManager&, StateChangedEventArgs& e) {
            switches.push_back(e.to().value_or(""));
        });
        GameManager::Instance->StartHiding();
        // No frame is stepped in between, so the switch has to happen inside StartHiding.
        // Comparing the whole list also catches a second switch.
        EXPECT_EQ(switches, pet < 0 ? std::vector<std::string>{}
                                    : std::vector<std::string>{"PetFollowPlayerState"});
        EXPECT_EQ(Pet().petModeling->gameObject().activeSelf(), pet >= 0);
        EXPECT_EQ(Pet().meshAgent->isOnNavMesh(), pet >= 0) << "no pet, no agent to pay for";
    }
}

TEST_F(LevelPetTest, ThePetKeepsItsLastDestinationWhileThePlayerMayNotRun) {
    HideWithPet(1, 1);
    PetController& pet = Pet();
    EXPECT_FLOAT_EQ(pet.meshAgent->speed, PlayerController::Instance->movementSpeed);
    StepSeconds(0.5);
    const Vector3 kept = pet.meshAgent->destination();
    // Caught, won or lost: the player stops running and the pet stops re-targeting.
    PlayerController::Instance->canRun = false;
    // Moves the player 2 units, far beyond the 0.01 tolerance below, so a pet that still
    // re-targeted would show.
    PlayerController::Instance->transform().SetPosition(PlayerAt() + Vector3(2.0f, 0, 0));
    StepSeconds(0.5);
    EXPECT_LT(glm::distance(pet.meshAgent->destination(), kept), 0.01f);
    PlayerController::Instance->canRun = true;
    Step();
    EXPECT_GT(glm::distance(pet.meshAgent->destination(), kept), 1.0f);
}

TEST_F(LevelPetTest, SetUpPetShowsAnyPetOfTheCatalogueAndHidesForNoneOrAnUnknownId) {
    HideWithPet(1, -1);
    PetController& pet = Pet();
    pet.SetUpPet(2);  // as the shop previews one
    EXPECT_TRUE(pet.petModeling->gameObject().activeSelf());
    ASSERT_NE(pet.petModeling->creature(), nullptr);
    EXPECT_EQ(pet.petModeling->creature()->transform().childCount(),
              static_cast<int>(GlobalConfig::Instance()->petItems[2].look.shapes.size()));
    Step();
    EXPECT_TRUE(pet.meshAgent->isOnNavMesh());

    Debug::SetLogEnabled(true);  // the level switched the log off
    log.Clear();
    // Ids index the catalogue from 0, so its count is the first unknown id: with five pets the
    // valid ids are 0 to 4.
    pet.SetUpPet(GlobalConfig::Instance()->Count(E_ITEM_CATEGORY::PET));
    EXPECT_FALSE(pet.petModeling->gameObject().activeSelf());
    EXPECT_EQ(log.Count("PetController.SetUpPet"), 1);
    // Together with the line above, this makes the pet's message the only thing logged.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LevelPetTest, CheckAvaiablePathNewTellsACompletePathFromOneIntoAWall) {
    LevelData level;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(LevelFilePath(1), level, error)) << error;
    HideWithPet(1, 1);
    // The level file is read separately just for its coordinates; the path itself is searched on
    // the loaded scene's navmesh.
    EXPECT_TRUE(Pet().CheckAvaiablePathNew(level.playerStart));
    EXPECT_FALSE(Pet().CheckAvaiablePathNew(level.CellCenter(0, 0)));  // the corner wall
}

}  // namespace
}  // namespace hideout::test
