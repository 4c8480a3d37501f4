/*
 * Checks that an object carrying DontDestroy is still found after another scene loads, while a
 * plain object from the same scene is gone.
 */
#include "framework/singleton/DontDestroy.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class DontDestroyTest : public HeadlessFixture {
protected:
    DontDestroyTest() {
        AddScene(0, "Entry", [] {
            GameObject::Create("kept").AddComponent<DontDestroy>();
            GameObject::Create("dropped");
        });
        AddScene(1, "Level 1", [] {});
    }
};

TEST_F(DontDestroyTest, ItsObjectOutlivesASceneLoadAndOthersDoNot) {
    LoadNow(0);
    SceneManager::LoadScene(1);
    // The lookups wait for a frame, in which the requested load happens.
    Step();
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("dropped"), nullptr);
}

}  // namespace
}  // namespace hideout::test
