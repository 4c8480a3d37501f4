/*
 * Injected pointer events, direct calls and stepped time drive a player built in code, and the
 * results are read from its public fields, its pose, its skin and the GameManager it reports to.
 * Input tests need a Step after each injected event before its effect can be read. The timed
 * effects (immunity, boost, open walls, rescue effect) are checked on both sides of their end, by
 * stepping past it with a small margin. The round manager is shared state: a catch or the last
 * hider found shows up there as well as on the player.
 */
#include "player/PlayerController.h"

#include <gtest/gtest.h>

#include "ai/EnemyColorManager.h"
#include "ai/EnemyHider.h"
#include "economy/ScoreManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "player/WallManager.h"
#include "round/GameManager.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

GameObject& Child(GameObject& parent, const char* name, bool active = true) {
    GameObject& child = GameObject::Create(name);
    child.transform().SetParent(&parent.transform(), false);
    child.SetActive(active);
    return child;
}

// With a start position of 0, rfind can match only at the very beginning, so this is a prefix
// test. Pose checks use it where just the start of the state name matters, so "Lost" with any
// ending passes.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The player as a level builds it: the figure on its own object, the countdown label as
// child 0, the sight as child 1, the catch particles and a cage beside it.
class PlayerTest : public HeadlessFixture {
protected:
    PlayerTest() {
        UseRuntime();
        round = &GameObject::Create("Round").AddComponent<GameManager>();
        GameObject& body = GameObject::Create("Player");
        body.SetTag("Player");
        pose = &body.AddComponent<Animator>();
        skin = &body.AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMaterial(Material::Create(Vector4(1.0f)));
        body.AddComponent<CharacterController>();
        // Creation order decides the child index, so the label has to be made before the sight.
        Child(body, "Counter Label").AddComponent<TextMesh>();
        sight = &Child(body, "Sight", false);
        caughtParticle = &Child(body, "CaughtParticle", false);
        player = &body.AddComponent<PlayerController>();
        player->cage = &GameObject::Create("Cage");
        // The cage, like the sight and the particles, starts inactive, so finding it active later
        // shows that the player switched it on.
        player->cage->SetActive(false);
        Step();
    }

    Vector3 Position() const { return player->transform().position(); }

    GameManager* round = nullptr;
    Animator* pose = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    GameObject* sight = nullptr;
    GameObject* caughtParticle = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(PlayerTest, DragsMoveOnlyOnceAllowedFromWhereTheFingerIsThen) {
    GameObject::Create("Hand").SetTag("Tutorial");
    Input::InjectPointerDown({100, 100});
    Step();
    Input::InjectPointerMove({300, 100});
    Step(5);
    EXPECT_EQ(Position(), Vector3(0.0f));
    EXPECT_FALSE(player->isGotDesTouch);

    player->canRun = true;
    // The press was at (100, 100), but the anchor is taken in the first frame that allows running,
    // when the finger is at (300, 100). The 200 pixels dragged before that must not count as a
    // movement.
    Step();
    EXPECT_TRUE(player->isGotDesTouch);
    EXPECT_EQ(player->_fingerDownFirst, Vector3(300, 100, 0));
    // The finger rests on the anchor: idle, no step, no turn.
    pose->Play("Seek");
    Step(5);
    EXPECT_EQ(Position(), Vector3(0.0f));
    EXPECT_EQ(pose->currentState(), "Idle");
    EXPECT_NE(GameObject::FindWithTag("Tutorial"), nullptr);

    Input::InjectPointerMove({300, 400});  // screen up is world +z
    Step(12);
    EXPECT_GT(Position().z, 0.8f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
    // DeltaAngle wraps around, so a heading of 359.9 degrees counts as 0.1 away from zero, not
    // 359.9.
    EXPECT_NEAR(Math::DeltaAngle(player->transform().eulerAngles().y, 0.0f), 0.0f, 1.0f);
    EXPECT_EQ(pose->currentState(), "Run");
    EXPECT_EQ(GameObject::FindWithTag("Tutorial"), nullptr);

    Input::InjectPointerUp();
    Step();
    EXPECT_FALSE(player->isGotDesTouch);
    EXPECT_EQ(pose->currentState(), "Idle");
}

TEST_F(PlayerTest, ACatchCountsOnceAndARevivedPlayerIsImmuneForTwoSeconds) {
    player->canRun = true;
    player->Caught();
    EXPECT_TRUE(player->gameIsOver);
    EXPECT_FALSE(player->canRun);
    EXPECT_TRUE(player->cage->activeSelf());
    EXPECT_TRUE(caughtParticle->activeSelf());
    EXPECT_TRUE(round->gameIsOver);
    EXPECT_TRUE(StartsWith(pose->currentState(), "Lost"));

    // A marker state makes a second catch visible: had Caught run its course again, it would have
    // replaced the marker with a "Lost" pose.
    pose->Play("Marker");
    player->Caught();
    EXPECT_EQ(pose->currentState(), "Marker");

    round->gameIsOver = false;  // as the round controller's revive leaves it
    player->Revive();
    EXPECT_TRUE(player->canRun);
    EXPECT_FALSE(player->cage->activeSelf());
    // At 1.9 s the immunity still holds, so the catch must reach neither the player nor the round.
    // The 0.6 s stepped below bring the total to 2.5 s, after which a catch counts again.
    StepSeconds(1.9);
    player->Caught();
    EXPECT_FALSE(player->gameIsOver);
    EXPECT_FALSE(round->gameIsOver);

    StepSeconds(0.6);
    EXPECT_FALSE(player->isInvisible);
    EXPECT_TRUE(skin->enabled()) << "the blink ends with the skin shown";
    player->Caught();
    EXPECT_TRUE(player->gameIsOver);
    EXPECT_TRUE(round->gameIsOver);
}

TEST_F(PlayerTest, SeekingHoldsThePlayerUntilReleasedAndTheLastHiderWins) {
    // These objects carry nothing but the tag, which is what the player counts. No frame runs
    // before the check, so the count is taken within StartSeeking and the hiders must exist by
    // then.
    for (int i = 0; i < 3; ++i) GameObject::Create("Enemy").SetTag("Hider");
    player->StartSeeking();
    EXPECT_TRUE(player->_isSeeker);
    EXPECT_EQ(player->hiders, 3);
    EXPECT_EQ(player->gameObject().layer(), 10);
    // The layer change has to reach the sight child too, although it was created inactive.
    EXPECT_EQ(sight->layer(), 10);
    EXPECT_EQ(pose->currentState(), "Seek");
    EXPECT_FALSE(player->canRun);

    player->StartSearching();
    EXPECT_TRUE(player->canRun);
    EXPECT_TRUE(sight->activeSelf());

    // Three hiders less two catches leave one, and the round stays open; the third catch clears it
    // and stops the player.
    player->CaughtHider();
    player->CaughtHider();
    EXPECT_EQ(player->remainingHiders, 1);
    EXPECT_FALSE(round->cleared);
    player->CaughtHider();
    EXPECT_TRUE(round->cleared);
    EXPECT_FALSE(player->canRun);
    EXPECT_TRUE(StartsWith(pose->currentState(), "Won"));
}

TEST_F(PlayerTest, HidingPlayerFreesACagedHiderItTouches) {
    // An empty builder is enough, since the spawned copy is looked up by its name alone.
    Template effect{"Rescue", [](GameObject&) {}};
    player->effectRecuse = &effect;
    GameObject& character = GameObject::Create("Enemy 1");
    character.transform().SetPosition({0.6f, 0, 0});
    character.AddComponent<BoxCollider>();
    EnemyHider& hider = character.AddComponent<EnemyHider>();
    GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
    PlayerPrefs::SetInt("Token", 10);
    int balance = 10;
    Step();
    ASSERT_EQ(character.layer(), 9);

    struct Case {
        const char* what;
        bool caught, roundLost, freed;
    };
    for (const Case c : {Case{"free", false, false, false}, Case{"caged", true, false, true},
                         Case{"caged, round lost", true, true, false}}) {
        SCOPED_TRACE(c.what);
        // All cases share one hider and one round, so each sets every flag it depends on instead
        // of inheriting what the case before left.
        hider.gameIsOver = c.caught;
        hider.canMove = !c.caught;
        round->gameIsOver = c.roundLost;
        Step(3);
        EXPECT_EQ(hider.gameIsOver, c.caught && !c.freed);
        EXPECT_EQ(GameObject::Find("Rescue(Clone)") != nullptr, c.freed);
        // The player stays on the hider for these 2.1 s as well, so a coin paid per frame of
        // contact would show in the balance. Expected balances are 10, 11 and 11: only the caged
        // hider in a running round pays.
        StepSeconds(2.1);
        EXPECT_EQ(GameObject::Find("Rescue(Clone)"), nullptr) << "the effect goes after 2 s";
        // One coin per hider freed, however long the player stands on it.
        if (c.freed) ++balance;
        EXPECT_EQ(PlayerPrefs::GetInt("Token", 0), balance);
    }
}

TEST_F(PlayerTest, ThePlainSkinTakesItsBodyColourOutOfTheLevelsPalette) {
    const Vector4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    EnemyColorManager& palette = GameObject::Create("Palette").AddComponent<EnemyColorManager>();
    palette.colors = {red, blue};
    player->skinnedMeshRenderers = {skin};
    player->ChangeSkin(0);
    // Either palette colour may be picked first, so the test notes which one is worn and derives
    // the rest from it.
    const Vector4 worn = skin->material()->color;
    ASSERT_TRUE(worn == red || worn == blue);
    // This has to be an ASSERT, because the next check reads element 0. A worn colour leaves the
    // palette, so the second change can only give the other one.
    ASSERT_EQ(palette.colors.size(), 1u);
    EXPECT_NE(palette.colors[0], worn);
    player->ChangeSkin(0);
    EXPECT_TRUE(palette.colors.empty());
    EXPECT_EQ(skin->material()->color, worn == red ? blue : red);
    // With the palette used up the skin keeps the colour it has.
    const Vector4 last = skin->material()->color;
    player->ChangeSkin(0);
    EXPECT_EQ(skin->material()->color, last);
}

TEST_F(PlayerTest, ABoostTopsTheTimeLeftUpAndUndoesItselfAtTheEnd) {
    player->UpdateSpeed(0.0f);
    EXPECT_FLOAT_EQ(player->movementSpeed, 5.0f);

    player->UpdateSpeed(15.0f);
    EXPECT_FLOAT_EQ(player->movementSpeed, 8.0f);
    // The time left drops in whole seconds: 15 becomes 12 after three of them, and the extra 0.05
    // s keeps the check off the tick itself.
    StepSeconds(3.05);
    EXPECT_FLOAT_EQ(player->timeSpeed, 12.0f);
    // A boost shorter than the time left changes nothing, so 12 stays 12. Further down, 15 against
    // 3 left gives 15, not 18: the longer time wins and the two are not added.
    player->UpdateSpeed(5.0f);
    EXPECT_FLOAT_EQ(player->timeSpeed, 12.0f);
    StepSeconds(9.05);
    EXPECT_FLOAT_EQ(player->timeSpeed, 3.0f);
    player->UpdateSpeed(15.0f);
    EXPECT_FLOAT_EQ(player->timeSpeed, 15.0f);
    StepSeconds(14.9);
    EXPECT_FLOAT_EQ(player->movementSpeed, 8.0f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(player->movementSpeed, 5.0f);
}

TEST_F(PlayerTest, WalkingThroughWallsWearsItsMaterialsAndRestoresTheSkins) {
    GameObject& wallObject = GameObject::Create("Wall");
    BoxCollider& wall = wallObject.AddComponent<BoxCollider>();
    GameObject::Create("Walls").AddComponent<WallManager>().colliders = {&wall};
    // Taken before any swap, as the reference for what must come back when the effect ends.
    const auto authored = skin->sharedMaterials();
    auto ghost = Material::Create(Vector4(1, 1, 1, 0.5f));
    player->skinnedMeshRenderers = {skin};
    player->materialIgnoredWall = {ghost};
    player->ChangeSkin(0);

    player->UpdateIgnoredWall(2.0f);
    EXPECT_TRUE(wall.isTrigger());
    EXPECT_EQ(skin->sharedMaterial(), ghost);
    StepSeconds(2.1);
    EXPECT_FALSE(wall.isTrigger());
    EXPECT_EQ(skin->sharedMaterials(), authored);

    // Regression: with no walls material given, the skin was left with no material at all.
    player->materialIgnoredWall.clear();
    // With an empty list the wall still opens, but the skin keeps its own materials both during
    // the effect and after it.
    player->UpdateIgnoredWall(1.0f);
    EXPECT_TRUE(wall.isTrigger());
    EXPECT_EQ(skin->sharedMaterials(), authored);
    StepSeconds(1.1);
    EXPECT_EQ(skin->sharedMaterials(), authored);
}

}  // namespace
}  // namespace hideout::test
