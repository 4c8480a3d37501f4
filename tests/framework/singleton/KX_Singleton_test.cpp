#include "framework/singleton/KX_Singleton.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class Hub : public KX_Singleton<Hub> {
public:
    int id = 0;
};

Hub& MakeHub(int id) {
    Hub& hub = GameObject::Create("hub").AddComponent<Hub>();
    hub.id = id;
    return hub;
}

class KXSingleton : public HeadlessFixture {
protected:
    KXSingleton() {
        AddScene(0, "Empty", [] {});
        AddScene(1, "Level 1", [] { MakeHub(1); });
    }
};

TEST_F(KXSingleton, NoInstanceAnywhereYieldsNoneAndCreatesNothing) {
    LoadNow(0);
    GameObject& asleep = GameObject::Create("asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Hub>();  // on an inactive object: not awake, not searched
    const size_t objects = engine->objectCount();
    EXPECT_EQ(Hub::Instance(), nullptr);
    EXPECT_EQ(engine->objectCount(), objects);
}

TEST_F(KXSingleton, TheLastCreatedWinsAndTheOlderStaysAlive) {
    LoadNow(1);
    Ref<Hub> first = Hub::Instance();
    ASSERT_TRUE(first);
    Hub& second = MakeHub(2);
    Step();
    EXPECT_EQ(Hub::Instance(), &second);
    EXPECT_TRUE(first);
    EXPECT_EQ(first->id, 1);

    // Once the winner is gone, the lookup finds the one still standing.
    Object::Destroy(second.gameObject());
    Step();
    EXPECT_EQ(Hub::Instance(), first.Get());
}

// A lookup that found nothing is remembered; it must still notice an instance that turns up
// later without registering itself (an awake one coming back up, however it comes back).
TEST_F(KXSingleton, AMissIsForgottenOnceAnInstanceCanBeFoundAgain) {
    LoadNow(0);
    struct Case {
        const char* name;
        void (*park)(GameObject& holder, GameObject& inactiveParent);
        void (*bringBack)(GameObject& holder);
    };
    const Case cases[] = {
        {"switched off, then on", [](GameObject& h, GameObject&) { h.SetActive(false); },
         [](GameObject& h) { h.SetActive(true); }},
        {"under an inactive parent, then out",
         [](GameObject& h, GameObject& p) { h.transform().SetParent(&p.transform()); },
         [](GameObject& h) { h.transform().SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = GameObject::Create("parent");
        parent.SetActive(false);
        Hub& hub = MakeHub(7);
        GameObject& holder = hub.gameObject();
        c.park(holder, parent);
        // The slot loses its instance as a newer one comes and goes.
        Hub& newer = MakeHub(8);
        Object::Destroy(newer.gameObject());
        Step();
        EXPECT_EQ(Hub::Instance(), nullptr);
        EXPECT_EQ(Hub::Instance(), nullptr);  // answered from the remembered miss
        c.bringBack(holder);
        EXPECT_EQ(Hub::Instance(), &hub);
        Object::Destroy(holder);
        Object::Destroy(parent);
        Step();
    }
}

TEST_F(KXSingleton, AfterASceneChangeTheNewScenesInstanceIsFound) {
    LoadNow(1);
    Ref<Hub> old = Hub::Instance();
    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(old);
    ASSERT_NE(Hub::Instance(), nullptr);
    EXPECT_EQ(Hub::Instance()->id, 1);

    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(Hub::Instance(), nullptr);
}

}  // namespace
}  // namespace hideout::test
