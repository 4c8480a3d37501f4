#include "player/Paint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AiArena.h"
#include "ai/EnemySeeker.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "player/FootPrint.h"
#include "support/HeadlessFixture.h"
#include "world/AudioManager.h"

namespace hideout::test {
namespace {

// A 2 x 2 puddle at the origin, a print whose feet are named after their child index, and a
// sound board with the paint sound. Walkers start outside the puddle.
class PaintTest : public HeadlessFixture {
protected:
    PaintTest() {
        print.name = "Print";
        print.build = [](GameObject& root) {
            root.SetTag("Print");
            for (const char* foot : {"Foot 0", "Foot 1"}) {
                GameObject::Create(foot).transform().SetParent(&root.transform(), false);
            }
        };
        GameObject& puddle = GameObject::Create("Paint");
        puddle.SetStatic(true);
        puddle.AddComponent<BoxCollider>(Vector3(2.0f, 1.0f, 2.0f)).SetTrigger(true);
        paint = &puddle.AddComponent<Paint>();
        paint->footPrint = &print;

        GameObject& board = GameObject::Create("AudioManager");
        AudioSource& source = board.AddComponent<AudioSource>();
        source.clip = AudioClip::Create("Splash", std::vector<float>(48000, 0.1f));
        board.AddComponent<AudioManager>().paintSound = &source;
        Step();
    }

    GameObject& Walker(const std::string& tag, const Vector3& at = Vector3(6.0f, 0.0f, 0.0f)) {
        GameObject& walker = GameObject::Create(std::string("Walker ").append(tag));
        walker.SetTag(tag);
        walker.transform().SetPosition(at);
        walker.AddComponent<SphereCollider>(0.3f);
        return walker;
    }
    // Puts the walker in the puddle for one physics step, then back where it was.
    void Dip(GameObject& walker) {
        const Vector3 was = walker.transform().position();
        walker.transform().SetPosition(Vector3(0.0f));
        Step(1, Engine::kFixedDelta);
        walker.transform().SetPosition(was);
        Step(1, Engine::kFixedDelta);
    }
    static std::vector<GameObject*> Prints() { return GameObject::FindGameObjectsWithTag("Print"); }
    // Which foot a print shows: 0 or 1, or -1 unless exactly one is shown.
    static int FootShown(const GameObject& print) {
        const bool first = print.transform().GetChild(0)->gameObject().activeSelf();
        const bool second = print.transform().GetChild(1)->gameObject().activeSelf();
        return first == second ? -1 : (first ? 0 : 1);
    }
    static std::vector<int> FeetShown() {
        std::vector<int> feet;
        for (const GameObject* p : Prints()) feet.push_back(FootShown(*p));
        return feet;
    }
    AudioSource& PaintSound() const { return *AudioManager::Instance->paintSound; }

    Template print;
    Paint* paint = nullptr;
};

using FootPrintTest = PaintTest;

TEST_F(PaintTest, OnlyThePlayerAndHidersStartATrailAndOnlyThePlayerMakesASound) {
    struct Case {
        const char* tag;
        bool trail, sound;
    };
    for (const Case c : {Case{"Player", true, true}, Case{"Hider", true, false},
                         Case{"Seeker", false, false}, Case{"Untagged", false, false}}) {
        SCOPED_TRACE(c.tag);
        PaintSound().Stop();
        GameObject& walker = Walker(c.tag);
        Dip(walker);
        EXPECT_EQ(walker.GetComponents<FootPrint>().size(), c.trail ? 1u : 0u);
        EXPECT_EQ(PaintSound().isPlaying(), c.sound);
    }
}

TEST_F(PaintTest, EachDipStartsATrailOfItsOwnWithItsOwnFeet) {
    GameObject& hider = Walker("Hider");
    Dip(hider);
    Dip(hider);
    ASSERT_EQ(hider.GetComponents<FootPrint>().size(), 2u);
    // One print from each trail, both starting on foot 0 ...
    StepSeconds(0.6);
    EXPECT_EQ(FeetShown(), (std::vector<int>{0, 0}));
    // ... then both on foot 1: a flag shared by the trails would give 0, 1, 0, 1.
    StepSeconds(0.5);
    EXPECT_EQ(FeetShown(), (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(FootPrintTest, LaysAlternatingFeetWhereTheWalkerStands) {
    // No AI seeker in this level, as in Seek: the prints come all the same.
    GameObject& hider = Walker("Hider");
    Dip(hider);
    hider.transform().SetPosition(Vector3(3.0f, 0.0f, 1.0f));
    hider.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    StepSeconds(0.1);
    EXPECT_TRUE(Prints().empty());
    StepSeconds(0.2);
    ASSERT_EQ(Prints().size(), 1u);
    const Transform& first = Prints()[0]->transform();
    EXPECT_LT(Math::Distance(first.position(), hider.transform().position()), 1e-4f);
    EXPECT_NEAR(first.eulerAngles().y, 90.0f, 0.01f);
    StepSeconds(1.5);
    EXPECT_EQ(FeetShown(), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(FootPrintTest, PrintsAndTheTrailLastTheDuration) {
    // Prints near 0.2, 0.7, 1.2 and 1.7 s; the trail ends at 2.0 s and each print 1.8 s
    // after it was laid.
    paint->duration = 1.8f;
    GameObject& hider = Walker("Hider");
    Dip(hider);
    FootPrint& trail = *hider.GetComponent<FootPrint>();
    StepSeconds(1.9);
    EXPECT_EQ(Prints().size(), 4u);
    EXPECT_TRUE(trail.enabled());
    StepSeconds(0.5);
    EXPECT_EQ(Prints().size(), 3u);
    EXPECT_FALSE(trail.enabled());
    StepSeconds(1.6);
    EXPECT_TRUE(Prints().empty());
    // The trail stays on the character, spent.
    EXPECT_EQ(hider.GetComponent<FootPrint>(), &trail);
}

TEST_F(FootPrintTest, OffersEveryPrintToTheSeeker) {
    BuildOpenArena();
    GameObject& hunter = GameObject::Create("Enemy");
    hunter.transform().SetPosition(Vector3(-4.0f, 0.0f, -4.0f));
    // Standing still, it never arrives anywhere and so never picks a destination of its own.
    hunter.AddComponent<NavMeshAgent>().speed = 0.0f;
    EnemySeeker& seeker = hunter.AddComponent<EnemySeeker>();
    Step();
    seeker.canMove = true;

    GameObject& hider = Walker("Hider");
    Dip(hider);
    for (const Vector3 at : {Vector3(2, 0, 2), Vector3(-2, 0, 3), Vector3(3, 0, -1)}) {
        SCOPED_TRACE(at.x);
        // The seeker takes one print in five seconds; lifting its lock shows each is offered.
        seeker.canFollowFootPrint = true;
        hider.transform().SetPosition(at);
        StepSeconds(0.5);
        EXPECT_FALSE(seeker.canFollowFootPrint);
        EXPECT_LT(Math::Distance(seeker.agent->destination(), at), 0.05f);
    }
}

}  // namespace
}  // namespace hideout::test
