#include "scenes/ChildObject.h"

#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using Children = HeadlessFixture;

// The scene builders used to disagree: one took the position in the world, the others in the
// parent's space. Under a parent that is moved and turned the two differ.
TEST_F(Children, APositionIsInTheParentsSpaceAndActiveIsAsGiven) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition(Vector3(10.0f, 0.0f, 5.0f));
    parent.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));

    GameObject& child = Child(parent, "Child", Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    EXPECT_EQ(child.transform().localPosition(), Vector3(1.0f, 2.0f, 0.0f));
    // Turned a quarter about y, the parent's +x points along the world's -z.
    const Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 10.0f, 1e-4f);
    EXPECT_NEAR(world.y, 2.0f, 1e-4f);
    EXPECT_NEAR(world.z, 4.0f, 1e-4f);
    EXPECT_TRUE(child.activeSelf());

    GameObject& off = Child(parent, "Off", Vector3(0.0f), false);
    EXPECT_FALSE(off.activeSelf());
    EXPECT_EQ(off.transform().position(), parent.transform().position());
}

}  // namespace
}  // namespace hideout::test
