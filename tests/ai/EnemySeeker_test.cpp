/*
 * Exercises a computer-run seeker: the wait with its countdown, the hunt, the choice between the
 * player and a random point, the following of footprints, the final poses and the looks of a
 * dressed character. The fixture builds a plain character, adds the seeker and steps once, so each
 * test begins with the countdown running. Tests about the hunt set canMove themselves instead of
 * waiting the countdown out. Where chance decides, the shared generator is seeded right before the
 * call under test.
 */
#include "ai/EnemySeeker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AiArena.h"
#include "economy/GlobalConfig.h"
#include "economy/USER_DATA.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "round/Counter.h"
#include "round/GameManager.h"
#include "round/Timer.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class EnemySeekerTest : public HeadlessFixture {
protected:
    EnemySeekerTest() {
        PlayerPrefs::DeleteAll();
        BuildOpenArena();
        // The names on the tags come from the catalogue's list.
        GameObject::Create("GlobalConfig").AddComponent<GlobalConfig>();
        GameObject::Create("Round").AddComponent<GameManager>();
        GameObject& clock = GameObject::Create("Timer");
        clock.AddComponent<Timer>();
        counter = &GameObject::Create("Counter").AddComponent<Counter>();
        counter->timer = &clock;
        GameObject& body = GameObject::Create("Player");
        // The player stands at a known point, so heading for it can be told from heading for a
        // random destination.
        body.transform().SetPosition(kPlayerAt);
        body.AddComponent<Animator>();
        body.AddComponent<PlayerController>();
        character = &MakeCharacter("Enemy 1", Vector3(0.0f));
        seeker = &character->AddComponent<EnemySeeker>();
        Step();
    }
    ~EnemySeekerTest() override { PlayerPrefs::DeleteAll(); }

    bool HeadsFor(const Vector3& point) const {
        // A small tolerance, far below the distances between the points the tests use.
        return Math::Distance(seeker->agent->destination(), point) < 0.05f;
    }

    static inline const Vector3 kPlayerAt{3.0f, 0.0f, -2.0f};
    Counter* counter = nullptr;
    GameObject* character = nullptr;
    EnemySeeker* seeker = nullptr;
};

TEST_F(EnemySeekerTest, WaitsOutTheCountdownOverItsHeadThenHunts) {
    EXPECT_EQ(EnemySeeker::Instance.Get(), seeker);
    GameObject& model = character->transform().GetChild(0)->gameObject();
    EXPECT_EQ(model.tag(), "Seeker");
    EXPECT_EQ(model.layer(), 10);
    // The seeker's model is enlarged to one and a half times its size, on the model and not on the
    // character's root.
    EXPECT_FLOAT_EQ(model.transform().localScale().x, 1.5f);
    EXPECT_EQ(seeker->animator->currentState(), "Seek");
    TextMesh* overHead = character->GetComponentInChildren<TextMesh>(true);
    EXPECT_TRUE(overHead->enabled());
    EXPECT_EQ(overHead->text, "5");

    // Footprints and arrivals mean nothing while it waits.
    seeker->MoveToDestination(Vector3(2, 0, 2));
    // A footprint that was accepted would start the wait before the next one; the flag still being
    // set shows that this call was ignored.
    EXPECT_TRUE(seeker->canFollowFootPrint);
    // The countdown lasts 5 s: at 4.9 s the seeker must still wait, and at 5.1 s it must be
    // hunting.
    StepSeconds(4.9);
    EXPECT_FALSE(seeker->canMove);
    EXPECT_EQ(seeker->animator->currentState(), "Seek");

    StepSeconds(0.2);
    EXPECT_TRUE(seeker->canMove);
    // Child 1 is the sight, built inactive and switched on when the hunt begins.
    EXPECT_TRUE(character->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_EQ(seeker->animator->currentState(), "Run");
    EXPECT_FALSE(overHead->enabled());
    ASSERT_TRUE(Timer::Instance);
    EXPECT_FALSE(Timer::Instance->isPlayerTheSeeker);
}

TEST_F(EnemySeekerTest, HeadsForThePlayerMoreOftenAfterLevelTen) {
    // The first draw of a destination choice decides; find a seed for each of its 5 values.
    uint32_t seedFor[5] = {};
    // Tries seeds from 1 upwards until each value 0..4 has one. Zero in seedFor means not found
    // yet, which is why 0 is not used as a seed.
    for (int found = 0, seed = 1; found < 5; ++seed) {
        Random::InitState(static_cast<uint32_t>(seed));
        const int r = Random::Range(0, 5);
        if (seedFor[r] == 0) {
            seedFor[r] = static_cast<uint32_t>(seed);
            ++found;
        }
    }
    struct Case {
        int level, toPlayer;
    };
    // The two levels lie on either side of the limit: 2 of the 5 draws lead to the player at level
    // 10, and 3 of 5 at level 11.
    for (const Case c : {Case{10, 2}, Case{11, 3}}) {
        SCOPED_TRACE(c.level);
        PlayerPrefs::SetInt(USER_DATA::CurrentLevel, c.level);
        // Skips the countdown, as a waiting seeker does not choose destinations.
        seeker->canMove = true;
        int toPlayer = 0;
        for (const uint32_t seed : seedFor) {
            // Each possible first draw is played through once, so the sum is the exact chance in
            // fifths and not a sampled estimate.
            Random::InitState(seed);
            seeker->MoveToRandomDestination();
            toPlayer += HeadsFor(kPlayerAt) ? 1 : 0;
        }
        EXPECT_EQ(toPlayer, c.toPlayer);
    }
}

TEST_F(EnemySeekerTest, FollowsOneFootprintInFiveSeconds) {
    seeker->canMove = true;
    const Vector3 first(2, 0, 2), second(-2, 0, 2), later(-2, 0, -2);
    seeker->MoveToDestination(first);
    EXPECT_TRUE(HeadsFor(first));
    StepSeconds(0.5);
    // Only 0.5 s after the first footprint, so this one must be refused.
    seeker->MoveToDestination(second);
    EXPECT_FALSE(HeadsFor(second));
    // Now 5.1 s have passed since the first footprint, just over the 5 s wait, and the refused one
    // in between must not have restarted it.
    StepSeconds(4.6);
    seeker->MoveToDestination(later);
    EXPECT_TRUE(HeadsFor(later));
}

TEST_F(EnemySeekerTest, AFinalPoseEndsTheHuntAndNeedsNoAgentOrModel) {
    seeker->canMove = true;
    seeker->Lost();
    EXPECT_FALSE(seeker->canMove);
    EXPECT_TRUE(seeker->agent->isStopped());
    // Keeps the full state name, suffix included, so the later comparison also notices a switch to
    // another pose of the same kind.
    const std::string pose = seeker->animator->currentState();
    EXPECT_EQ(pose.rfind("Lost", 0), 0u);
    StepSeconds(2.0);
    EXPECT_EQ(seeker->animator->currentState(), pose);

    // This object has neither an agent nor a model, so the final pose must manage without both and
    // still end the hunt.
    EnemySeeker& bare = GameObject::Create("Bare").AddComponent<EnemySeeker>();
    bare.canMove = true;
    bare.Won();
    EXPECT_FALSE(bare.canMove);
}

TEST_F(EnemySeekerTest, ACharacterWithLooksIsSeenAsTheSeekerAndCountsOnItsCounterNotItsName) {
    // Clears away the fixture's seeker so that the dressed one is the only one. `character` must
    // not be used after this, nor `seeker` until it is assigned again below.
    Object::Destroy(*character);
    Step();
    SharedLooks looks;
    // Not the first model, which a seeker blind to the looks would take.
    SeedForNextDraw(2, 3);
    EnemyController& c = MakeDressedCharacter("Enemy 2", Vector3(0.0f), 3, looks);
    Step();
    // Read before the seeker is added, so a countdown written onto the name tag would show as a
    // difference.
    const std::string name = c.textName->text;
    seeker = &c.gameObject().AddComponent<EnemySeeker>();
    Step();

    ASSERT_EQ(c._tempRandom, 2);
    EXPECT_EQ(seeker->animator.Get(), c.animator.Get());
    for (const Ref<Animator>& model : c.animatorsSkin) {
        // Just the model being worn grows; the two inactive ones must keep their size.
        const float expected = model == c.animator ? 1.5f : 1.0f;
        EXPECT_FLOAT_EQ(model->transform().localScale().x, expected);
    }
    EXPECT_FLOAT_EQ(c.gameObject().transform().localScale().x, 1.0f)
        << "only the skin model grows, not the tag and effects";
    EXPECT_TRUE(c.effectSeeker->activeSelf());
    EXPECT_TRUE(c.auraSeek->activeSelf());
    EXPECT_EQ(seeker->animator->currentState(), "Seek");

    // The countdown runs on the counter label and leaves the name tag alone.
    auto* counterLabel = c.transform().Find("CounterLabel")->gameObject().GetComponent<TextMesh>();
    EXPECT_TRUE(counterLabel->enabled());
    EXPECT_EQ(c.textName->text, name);
    const std::vector<std::string>& names = GlobalConfig::Instance()->nameArr;
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
}

}  // namespace
}  // namespace hideout::test
