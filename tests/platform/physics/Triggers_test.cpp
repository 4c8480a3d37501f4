#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace hideout::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Triggers = PhysicsFixture;

/// A static trigger zone 2 x 2 around the origin, and a hider with a solid sphere that
/// stands inside it, both logging what they hear.
class TriggerInside : public PhysicsFixture {
protected:
    TriggerInside()
        : zoneObject(Place("zone", {0, 0, 0}, 0, true)),
          zone(zoneObject.AddComponent<BoxCollider>(Vector3(2))),
          hider(Place("hider", {0.5f, 0, 0})),
          body(hider.AddComponent<SphereCollider>(0.5f)) {
        zone.SetTrigger(true);
        Log(zoneObject, "zone");
        Log(hider, "hider");
        FixedStep();
        EXPECT_THAT(journal, ElementsAre("zone.Enter(hider/sphere)", "hider.Enter(zone/box)"));
        journal.clear();
    }

    GameObject& zoneObject;
    BoxCollider& zone;
    GameObject& hider;
    SphereCollider& body;
};

TEST_F(Triggers, WalkingThroughEntersAndExitsOncePerColliderPairOnBothObjects) {
    GameObject& zone = Place("zone", {0, 0, 0}, 0, true);
    zone.AddComponent<BoxCollider>(Vector3(2)).SetTrigger(true);
    Log(zone, "zone");
    Log(zone, "zoneOff").SetEnabled(false);  // disabled components hear nothing
    GameObject& hero = Place("hero", {-5, 0, 0});
    hero.AddComponent<SphereCollider>(0.5f);        // enters at x -1.5, leaves at 1.5
    hero.AddComponent<BoxCollider>(Vector3(0.6f));  // enters at x -1.3, leaves at 1.3
    Log(hero, "hero");

    for (int i = 0; i <= 100; ++i) {
        hero.transform().SetPosition({-5.0f + 0.1f * static_cast<float>(i), 0, 0});
        FixedStep();
    }
    EXPECT_THAT(journal, ElementsAre("zone.Enter(hero/sphere)", "hero.Enter(zone/box)",
                                     "zone.Enter(hero/box)", "hero.Enter(zone/box)",
                                     "zone.Exit(hero/box)", "hero.Exit(zone/box)",
                                     "zone.Exit(hero/sphere)", "hero.Exit(zone/box)"));
    journal.clear();

    // Waiting for destruction, it sets nothing off, even over the fixed steps of a long frame.
    Object::Destroy(hero);
    hero.transform().SetPosition({0, 0, 0});
    Step(1, 0.1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Triggers, APairNeedsATriggerInItAndTwoTriggersHearEachOtherOnce) {
    struct Row {
        bool zoneIsTrigger;
        bool heroIsTrigger;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {true, false, {"zone.Enter(hero/sphere)", "hero.Enter(zone/box)"}},
        {false, true, {"hero.Enter(zone/box)", "zone.Enter(hero/sphere)"}},
        {true, true, {"zone.Enter(hero/sphere)", "hero.Enter(zone/box)"}},
        {false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.zoneIsTrigger << row.heroIsTrigger);
        GameObject& zone = Place("zone", {0, 0, 0}, 0, true);
        zone.AddComponent<BoxCollider>(Vector3(2)).SetTrigger(row.zoneIsTrigger);
        Log(zone, "zone");
        GameObject& hero = Place("hero", {0.5f, 0, 0});
        hero.AddComponent<SphereCollider>(0.5f).SetTrigger(row.heroIsTrigger);
        Log(hero, "hero");
        FixedStep(3);
        EXPECT_THAT(journal, ElementsAreArray(row.expected));
        Object::Destroy(zone);
        Object::Destroy(hero);
        FixedStep();
        journal.clear();
    }

    // An object's own colliders never make a pair with each other.
    GameObject& seeker = Place("seeker", {0, 0, 0});
    seeker.AddComponent<SphereCollider>(2.0f).SetTrigger(true);  // its reach
    seeker.AddComponent<CapsuleCollider>(0.5f);
    Log(seeker, "seeker");
    FixedStep(3);
    EXPECT_THAT(journal, IsEmpty());
}

struct Leaving {
    const char* what;
    std::function<void(GameObject& zone, Collider& zoneCollider, GameObject& hider, Collider& body)>
        leave;
    std::vector<std::string> expected;
};

void PrintTo(const Leaving& row, std::ostream* os) {
    *os << row.what;
}

class LeavingWhileInside : public TriggerInside, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingWhileInside, ExitsReachTheSurvivorOnceWhileTheLeaverStillExists) {
    const Leaving& row = GetParam();
    row.leave(zoneObject, zone, hider, body);
    FixedStep(3);  // destruction happens at the end of the frame; later steps add nothing
    EXPECT_THAT(journal, ElementsAreArray(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, LeavingWhileInside,
    ::testing::Values(
        // Only the collider goes: the rest of its object is still there to hear it.
        Leaving{"hider's collider disabled",
                [](GameObject&, Collider&, GameObject&, Collider& body) { body.SetEnabled(false); },
                {"zone.Exit(hider/sphere)", "hider.Exit(zone/box)"}},
        Leaving{"hider's collider destroyed",
                [](GameObject&, Collider&, GameObject&, Collider& body) { Object::Destroy(body); },
                {"zone.Exit(hider/sphere)", "hider.Exit(zone/box)"}},
        Leaving{"zone's collider disabled",
                [](GameObject&, Collider& zone, GameObject&, Collider&) { zone.SetEnabled(false); },
                {"zone.Exit(hider/sphere)", "hider.Exit(zone/box)"}},
        Leaving{"zone switched to solid",
                [](GameObject&, Collider& zone, GameObject&, Collider&) { zone.SetTrigger(false); },
                {"zone.Exit(hider/sphere)", "hider.Exit(zone/box)"}},
        // The whole object goes: only the survivor hears.
        Leaving{
            "hider deactivated",
            [](GameObject&, Collider&, GameObject& hider, Collider&) { hider.SetActive(false); },
            {"zone.Exit(hider/sphere)"}},
        Leaving{
            "hider destroyed",
            [](GameObject&, Collider&, GameObject& hider, Collider&) { Object::Destroy(hider); },
            {"zone.Exit(hider/sphere)"}},
        Leaving{"zone deactivated",
                [](GameObject& zone, Collider&, GameObject&, Collider&) { zone.SetActive(false); },
                {"hider.Exit(zone/box)"}},
        Leaving{"zone destroyed",
                [](GameObject& zone, Collider&, GameObject&, Collider&) { Object::Destroy(zone); },
                {"hider.Exit(zone/box)"}}),
    [](const auto& test) {
        std::string name;
        for (const char* c = test.param.what; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

TEST_F(TriggerInside, ExitsAtOnceFromADisableOutsideTheStepAndComesBackAtTheNextStep) {
    body.SetEnabled(false);
    EXPECT_THAT(journal, ElementsAre("zone.Exit(hider/sphere)", "hider.Exit(zone/box)"));
    journal.clear();
    body.SetEnabled(true);
    EXPECT_THAT(journal, IsEmpty());
    FixedStep();
    EXPECT_THAT(journal, ElementsAre("zone.Enter(hider/sphere)", "hider.Enter(zone/box)"));
}

TEST_F(TriggerInside, SwitchingTriggersWhileInsideEntersAtTheNextStepAndExitsAtOnce) {
    zone.SetTrigger(false);
    EXPECT_THAT(journal, ElementsAre("zone.Exit(hider/sphere)", "hider.Exit(zone/box)"));
    journal.clear();
    FixedStep(2);
    EXPECT_THAT(journal, IsEmpty());  // two solid colliders make no pair

    zone.SetTrigger(true);
    EXPECT_THAT(journal, IsEmpty());
    FixedStep();
    EXPECT_THAT(journal, ElementsAre("zone.Enter(hider/sphere)", "hider.Enter(zone/box)"));
    journal.clear();

    // With both triggers, making one solid leaves a trigger pair: nothing to say.
    body.SetTrigger(true);
    zone.SetTrigger(false);
    FixedStep(2);
    EXPECT_THAT(journal, IsEmpty());
    body.SetTrigger(false);
    EXPECT_THAT(journal, ElementsAre("zone.Exit(hider/sphere)", "hider.Exit(zone/box)"));
}

TEST_F(TriggerInside, ReshapingOrRescalingOutOfTheZoneExitsAtTheNextStep) {
    hider.transform().SetPosition({1.4f, 0, 0});  // overlapping the zone's side at x 1
    FixedStep();
    body.SetRadius(0.45f);  // still overlapping: the pair goes on
    FixedStep();
    EXPECT_THAT(journal, IsEmpty());
    body.SetRadius(0.3f);
    FixedStep();
    EXPECT_THAT(journal, ElementsAre("zone.Exit(hider/sphere)", "hider.Exit(zone/box)"));
    journal.clear();
    hider.transform().SetLocalScale({2, 1, 1});
    FixedStep();
    EXPECT_THAT(journal, ElementsAre("zone.Enter(hider/sphere)", "hider.Enter(zone/box)"));
    journal.clear();
    hider.transform().SetLocalScale({1, 1, 1});
    FixedStep();
    EXPECT_THAT(journal, ElementsAre("zone.Exit(hider/sphere)", "hider.Exit(zone/box)"));
}

TEST_F(TriggerInside, HandlersMayDestroyCreateAndSwitchObjectsAndColliders) {
    Collider* trap = nullptr;
    TriggerLog& zoneLog = *zoneObject.GetComponent<TriggerLog>();
    zoneLog.onExit = [&](TriggerLog&, Collider& other) {
        if (other.attachedObject().name() != "hider") return;
        // Whoever leaves is caught, and a trap is set in the zone in its place.
        Object::Destroy(other.attachedObject());
        GameObject& o = Place("trap", {0, 0, 0});
        trap = &o.AddComponent<SphereCollider>(0.5f);
        trap->SetTrigger(true);
        Log(o, "trap");
    };
    zoneLog.onEnter = [&](TriggerLog&, Collider& other) {
        if (&other != trap) return;
        // The zone switches itself off while its enter is still going out: the trap hears
        // the enter before the exit.
        zone.SetEnabled(false);
    };
    hider.transform().SetPosition({5, 0, 0});
    FixedStep();
    // The hider was destroyed by the first to hear: it hears nothing more.
    EXPECT_THAT(journal, ElementsAre("zone.Exit(hider/sphere)"));
    journal.clear();
    FixedStep(3);
    EXPECT_THAT(journal, ElementsAre("zone.Enter(trap/sphere)", "trap.Enter(zone/box)",
                                     "zone.Exit(trap/sphere)", "trap.Exit(zone/box)"));
    EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), 0u);
}

}  // namespace
}  // namespace hideout::test
