#include "framework/singleton/KX_PersistentHumbleSingleton.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class Service : public KX_PersistentHumbleSingleton<Service> {
public:
    int state = 0;
};

Service& MakeService(const char* name) {
    return GameObject::Create(name).AddComponent<Service>();
}

class KXPersistentHumbleSingleton : public HeadlessFixture {
protected:
    KXPersistentHumbleSingleton() {
        AddScene(0, "Empty", [] {});
        AddScene(1, "Two", [] {
            MakeService("a");
            MakeService("b");
        });
    }
};

TEST_F(KXPersistentHumbleSingleton, NoInstanceAnywhereCreatesExactlyOneHiddenSurvivor) {
    LoadNow(0);
    const size_t objects = engine->objectCount();
    Service* made = Service::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Service::Instance(), made);
    // One object: its Transform and the service are its components, not objects.
    EXPECT_EQ(engine->objectCount(), objects + 1);
    EXPECT_EQ(made->gameObject().name(), "");
    EXPECT_EQ(made->gameObject().hideFlags(), HideFlags::HideAndDontSave);

    made->state = 5;
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(Service::Instance(), made);
    EXPECT_EQ(made->state, 5);
}

TEST_F(KXPersistentHumbleSingleton, AnExistingInstanceIsFoundRatherThanMade) {
    LoadNow(0);
    Service& existing = MakeService("existing");
    const size_t objects = engine->objectCount();
    EXPECT_EQ(Service::Instance(), &existing);
    EXPECT_EQ(engine->objectCount(), objects);
}

TEST_F(KXPersistentHumbleSingleton, ALaterInstanceDestroysOlderOnesButSparesEqualTimes) {
    LoadNow(0);
    Step(3);  // a clock past zero, so that a not-yet-stamped instance would look older
    SceneManager::LoadScene(1);  // two instances made in the same instant
    Step();
    ASSERT_EQ(FindObjectsOfType<Service>().size(), 2u);

    Step();
    Service* older = Service::Instance();
    Service& newest = MakeService("newest");
    // The older instance keeps the slot until its destruction takes effect.
    EXPECT_EQ(Service::Instance(), older);
    Step();
    const std::vector<Service*> left = FindObjectsOfType<Service>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], &newest);
    EXPECT_EQ(Service::Instance(), &newest);
}

}  // namespace
}  // namespace hideout::test
