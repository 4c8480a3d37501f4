/*
 * Steps one AI hider through simulated time and checks how it picks and reaches destinations, how
 * a catch and a rescue change it, and when its dust appears. The fixture builds the arena, round,
 * tally and one hider before each test; the tests then set state directly, call the hider and
 * advance the clock with Step or StepSeconds. Tests that need a fresh start for each case make a
 * second character and destroy it at the end of the loop pass. Saved preferences are wiped around
 * every test, because the dust timing depends on the stored level.
 */
#include "ai/EnemyHider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "AiArena.h"
#include "economy/StoredValues.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "round/HiderCounter.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class EnemyHiderTest : public HeadlessFixture {
protected:
    // The order matters: preferences go first so no earlier level leaks in, and the arena must
    // exist before the character whose agent walks on it. After the closing Step the hider is set
    // up and already running to its first destination.
    EnemyHiderTest() {
        PlayerPrefs::DeleteAll();
        BuildOpenArena();
        round = &GameObject::Create("Round").AddComponent<GameManager>();
        tally = &GameObject::Create("Tally").AddComponent<HiderCounter>();
        character = &MakeCharacter("Enemy 1", Vector3(0.0f));
        hider = &character->AddComponent<EnemyHider>();
        Step();
    }
    ~EnemyHiderTest() override { PlayerPrefs::DeleteAll(); }

    // Inactive parts are searched too, and a single disabled renderer makes the answer false. The
    // character has just one skinned renderer, so false here means wholly hidden.
    bool Shown() const {
        for (auto* mesh : character->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
            if (!mesh->enabled()) return false;
        }
        return true;
    }

    GameManager* round = nullptr;
    HiderCounter* tally = nullptr;
    GameObject* character = nullptr;
    EnemyHider* hider = nullptr;
};

TEST_F(EnemyHiderTest, SetUpMarksEveryPartAndSendsItToAReachablePointOfTheArena) {
    EXPECT_EQ(character->transform().GetChild(0)->gameObject().tag(), "Hider");
    EXPECT_EQ(character->transform().GetChild(0)->gameObject().layer(), 9);
    // The ground's x scale of 8 gives a limit of 4, half to each side of the centre.
    EXPECT_FLOAT_EQ(hider->maxDestinationPositionX, 4.0f);
    EXPECT_EQ(hider->animator.Get(), &ModelAnimator(*character));
    EXPECT_EQ(hider->animator->currentState(), "Run");

    // A complete path is taken at the first query.
    EXPECT_EQ(hider->_numberFind, 1);
    EXPECT_TRUE(hider->_isAvaiable);
    EXPECT_LE(std::abs(hider->vector3Pos.x), 4.0f);
    EXPECT_LE(std::abs(hider->vector3Pos.z), 4.0f);
    EXPECT_LT(Math::Distance(hider->agent->destination(), hider->vector3Pos), 0.05f);
}

TEST_F(EnemyHiderTest, TwoRejectedCandidatesLeaveTheThirdTakenUnchecked) {
    // Without a mesh every query fails: only the unchecked third candidate can settle it.
    NavMesh::Clear();
    hider->MoveToRandomDestination();
    // Set-up left this counter at 1, so 3 and not 4 also shows that each search counts afresh.
    EXPECT_EQ(hider->_numberFind, 3);
    EXPECT_TRUE(hider->_isAvaiable);
}

TEST_F(EnemyHiderTest, ArrivesOnlyStrictlyWithinTwoTenthsOfItsDestination) {
    for (const float gap : {0.2f, 0.19f}) {
        SCOPED_TRACE(gap);
        ASSERT_TRUE(hider->agent->Warp(Vector3(0.0f)));
        // Stopping the agent keeps the gap as set. If it could walk, the 0.2 case would close in
        // and arrive as well.
        hider->agent->SetStopped(true);
        const Vector3 at = character->transform().position();
        ASSERT_TRUE(hider->agent->SetDestination(at + Vector3(gap, 0.0f, 0.0f)));
        const Vector3 destination = hider->agent->destination();
        ASSERT_FLOAT_EQ(Math::Distance(at, destination), gap);
        // A state the hider does not choose itself, so "Idle" afterwards can only come from an
        // arrival.
        hider->animator->Play("Marker");
        StepSeconds(0.25);
        // Arrival either pauses (idle) or heads somewhere new at once.
        const bool arrived =
            hider->animator->currentState() == "Idle" || hider->agent->destination() != destination;
        EXPECT_EQ(arrived, gap < 0.2f);
    }
}

TEST_F(EnemyHiderTest, ACatchOrAFinalPoseDuringAPauseOutlastsThePause) {
    struct Case {
        const char* what;
        void (EnemyHider::*end)();
        const char* pose;
    };
    for (const Case c :
         {Case{"caught", &EnemyHider::Caught, "Lost"}, Case{"won", &EnemyHider::Won, "Won"}}) {
        SCOPED_TRACE(c.what);
        GameObject& other = MakeCharacter("Enemy 2", Vector3(-2.0f, 0.0f, -2.0f));
        EnemyHider& pausing = other.AddComponent<EnemyHider>();
        Step();
        ASSERT_TRUE(pausing.agent->Warp(Vector3(-2.0f, 0.0f, -2.0f)));
        const Vector3 at = other.transform().position();
        ASSERT_TRUE(pausing.agent->SetDestination(at + Vector3(0.1f, 0.0f, 0.0f)));
        // The arrival's draw of 0 in 3 makes it stop and look around for 1.5 s.
        SeedForNextDraw(0, 3);
        // The seed fixes only the very next draw, so no other draw may come between the seeding
        // and the arrival.
        StepSeconds(0.25);
        ASSERT_EQ(pausing.animator->currentState(), "Idle");
        (pausing.*c.end)();
        const Vector3 stopped = other.transform().position();
        // Longer than the 1.5 s pause, so a hider that wrongly resumed would have had time to
        // change pose and walk off.
        StepSeconds(2.5);
        // A prefix match: rfind from position 0 returns 0 only when the state name begins with the
        // pose, whatever follows it.
        EXPECT_EQ(pausing.animator->currentState().rfind(c.pose, 0), 0u)
            << pausing.animator->currentState();
        EXPECT_LT(Math::Distance(other.transform().position(), stopped), 0.01f);
        EXPECT_FALSE(pausing.canMove);
        Object::Destroy(other);
        Step();
    }
}

TEST_F(EnemyHiderTest, ACatchCountsOnceAndOnlyThePlayerFreesItWhileTheRoundIsOn) {
    GameObject& body = GameObject::Create("Player");
    body.AddComponent<Animator>();
    PlayerController& player = body.AddComponent<PlayerController>();
    player.isPlayerTheSeeker = true;
    player.remainingHiders = 2;

    hider->Hide();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(hider->canMove) << "a hidden hider still roams";

    // Two flags share this name: the round's blocks catches and rescues, while the hider's own
    // marks it as caught.
    round->gameIsOver = true;
    hider->Caught();
    EXPECT_FALSE(hider->gameIsOver) << "no catch while the round stands lost";
    round->gameIsOver = false;

    hider->Caught();
    hider->Caught();
    EXPECT_EQ(tally->countDot, 0);
    // Two calls take the count from 2 to 1; counting the second would leave 0.
    EXPECT_EQ(player.remainingHiders, 1);
    EXPECT_TRUE(hider->gameIsOver);
    EXPECT_FALSE(hider->canMove);
    EXPECT_TRUE(hider->agent->isStopped());
    // Hide had switched the body off, so the catch itself must have shown it again.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(hider->animator->currentState().rfind("Lost", 0), 0u);
    EXPECT_TRUE(character->transform().Find("CaughtParticle")->gameObject().activeSelf());

    round->gameIsOver = true;
    hider->Recuse();
    EXPECT_TRUE(hider->gameIsOver) << "no rescue while the round stands lost";
    round->gameIsOver = false;
    hider->Recuse();
    EXPECT_FALSE(hider->gameIsOver);
    EXPECT_TRUE(hider->canMove);
    EXPECT_FALSE(hider->agent->isStopped());
    EXPECT_EQ(hider->animator->currentState(), "Run");
    EXPECT_EQ(tally->countDot, 0) << "a rescue leaves the tally alone";

    // Had the rescue run again, it would have replaced this state with "Run", as the one above
    // did.
    hider->animator->Play("Marker");
    hider->Recuse();
    EXPECT_EQ(hider->animator->currentState(), "Marker") << "a free hider cannot be freed";
}

TEST_F(EnemyHiderTest, DustCloudsComeSlowerOnLaterLevels) {
    struct Case {
        std::optional<int> level;
        double shortest, longest;  // seconds to the first cloud
    };
    for (const Case c :
         {Case{std::nullopt, 1, 1}, Case{10, 1, 1}, Case{11, 2, 3}, Case{21, 2, 4}}) {
        SCOPED_TRACE(c.level.value_or(-1));
        if (c.level) stored::SetCurrentLevel(*c.level);
        GameObject& other = MakeCharacter("Enemy 2", Vector3(2, 0, 2));
        other.AddComponent<EnemyHider>();
        auto* dust =
            other.transform().Find("DustDirtyPoof")->gameObject().GetComponent<ParticleSystem>();
        Step();
        // The two waits bracket the window with 0.05 s to spare: for level 21 there is no cloud at
        // 1.95 s and one by 4.05 s. The particles live 100 s, so an early cloud is still there at
        // the second check.
        StepSeconds(c.shortest - 0.05);
        EXPECT_FALSE(dust->IsAlive());
        StepSeconds(c.longest - c.shortest + 0.1);
        EXPECT_TRUE(dust->IsAlive());
        Object::Destroy(other);
        Step();
        PlayerPrefs::DeleteAll();
    }
}

TEST_F(EnemyHiderTest, AHiderFreedAfterItsDustStoppedSendsUpNoMore) {
    ParticleSystem* dust = hider->dustPoofParticle.Get();
    ASSERT_NE(dust, nullptr);
    hider->Caught();
    // With no level saved the first cloud is due at 1 s, so this wait carries the caught hider
    // past that moment.
    StepSeconds(1.5);
    hider->Recuse();
    StepSeconds(3.0);
    EXPECT_FALSE(dust->IsAlive());
}

// A hider held short of its destination (here its agent is given no speed) gives up on it
// after 2 s and picks the next by the same rule; one on its way keeps its destination however
// long the walk.
TEST_F(EnemyHiderTest, AHiderThatGetsNoNearerItsDestinationPicksAnotherAfterTwoSeconds) {
    struct Case {
        const char* what;
        float speed;
        bool givesUp;
    };
    for (const Case c : {Case{"held", 0.0f, true}, Case{"on its way", 3.5f, false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(hider->agent->Warp(Vector3(8.0f, 0.0f, 8.0f)));
        // The corners lie about 22.6 apart, over 6 s of walking at 3.5, so the moving case cannot
        // arrive within the 2.3 s tested.
        ASSERT_TRUE(hider->agent->SetDestination(Vector3(-8.0f, 0.0f, -8.0f)));
        hider->agent->speed = c.speed;
        const Vector3 destination = hider->agent->destination();
        StepSeconds(1.8);
        EXPECT_EQ(hider->agent->destination(), destination) << "too soon to give up";
        StepSeconds(0.5);
        EXPECT_EQ(hider->agent->destination() != destination, c.givesUp);
        if (c.givesUp) {
            // The far corner was given to the agent directly, so a match with the hider's own
            // chosen point shows that the hider picked the new one.
            EXPECT_LT(Math::Distance(hider->agent->destination(), hider->vector3Pos), 0.05f);
            EXPECT_EQ(hider->animator->currentState(), "Run");
        }
    }
}

// Caged, a hider is out of the crowd so others walk through where it stands; freed, it is back
// in it and runs on to the destination it had.
TEST_F(EnemyHiderTest, ACaughtHiderLeavesTheCrowdUntilItIsFreed) {
    GameObject& body = GameObject::Create("Player");
    body.AddComponent<Animator>();
    body.AddComponent<PlayerController>();
    // Read before the catch, since the agent is off the mesh while caged and must come back to
    // this same point.
    const Vector3 destination = hider->agent->destination();
    hider->Caught();
    EXPECT_FALSE(hider->agent->isOnNavMesh());
    const Vector3 caged = character->transform().position();
    StepSeconds(1.0);
    EXPECT_EQ(character->transform().position(), caged);
    hider->Recuse();
    EXPECT_TRUE(hider->agent->isOnNavMesh());
    EXPECT_FALSE(hider->agent->isStopped());
    EXPECT_LT(Math::Distance(hider->agent->destination(), destination), 0.05f);
}

}  // namespace
}  // namespace hideout::test
