/*
 * Checks a singleton that keeps its first instance and destroys the whole object of any later
 * copy. The scenes build the same keeper with and without DontDestroy, so a load either meets a
 * survivor or starts afresh. Unlike a service made on demand, a lookup that finds nothing returns
 * null and creates no object.
 */
#include "framework/singleton/KX_PersistentSingleton.h"

#include <gtest/gtest.h>

#include "framework/singleton/DontDestroy.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class Keeper : public KX_PersistentSingleton<Keeper> {
public:
    int state = 0;
};

// A neighbour component, to see that a doomed copy takes its whole object with it.
class Cargo : public Component {};

// Every level carries the keeper, as the real scenes carry the persistent objects.
void BuildKeeper(bool survives) {
    GameObject& object = GameObject::Create("keeper");
    object.AddComponent<Keeper>();
    object.AddComponent<Cargo>();
    // The singleton alone does not outlive its scene; this component decides that.
    if (survives) object.AddComponent<DontDestroy>();
}

class KXPersistentSingleton : public HeadlessFixture {
protected:
    KXPersistentSingleton() {
        AddScene(0, "Empty", [] {});
        AddScene(1, "Level 1", [] { BuildKeeper(true); });
        AddScene(2, "Level 2", [] { BuildKeeper(false); });
    }
};

TEST_F(KXPersistentSingleton, NoInstanceAnywhereYieldsNoneAndCreatesNothing) {
    LoadNow(0);
    const size_t objects = engine->objectCount();
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(engine->objectCount(), objects);
}

TEST_F(KXPersistentSingleton, AReloadedScenesCopyDestroysItsObjectAndTheFirstKeepsItsState) {
    LoadNow(1);
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    // A fresh keeper starts at 0, so 42 can only belong to the first one.
    first->state = 42;

    SceneManager::LoadScene(1);
    Step();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->state, 42);
    // The copy went with its neighbours; only the survivor's object is left.
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    // Each load of scene 1 adds a Cargo, so removing just the Keeper component would leave two.
    EXPECT_EQ(FindObjectsOfType<Cargo>().size(), 1u);
}

TEST_F(KXPersistentSingleton, ASecondCopyInTheSameSceneLosesToTheFirst) {
    LoadNow(1);
    Keeper* first = Keeper::Instance();
    GameObject& copy = GameObject::Create("copy");
    copy.AddComponent<Keeper>();
    // The copy is marked while its component is being added, before a frame runs.
    EXPECT_TRUE(copy.IsDestroyPending());
    Step();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(KXPersistentSingleton, WithoutTheSurviveMarkerItDiesWithItsSceneAndIsSearchedAgain) {
    LoadNow(2);
    // A Ref turns false once its target is destroyed, where a raw pointer would dangle.
    Ref<Keeper> first = Keeper::Instance();
    ASSERT_TRUE(first);
    first->state = 7;

    SceneManager::LoadScene(0);
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Keeper::Instance(), nullptr);

    SceneManager::LoadScene(2);
    Step();
    ASSERT_NE(Keeper::Instance(), nullptr);
    // 0 rather than 7 proves that this is a new instance.
    EXPECT_EQ(Keeper::Instance()->state, 0);
}

}  // namespace
}  // namespace hideout::test
