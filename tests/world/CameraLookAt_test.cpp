/*
 * Checks that an object with CameraLookAt has its forward axis pointing at the camera tagged
 * MainCamera after a step, without rolling.
 */
#include "world/CameraLookAt.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using CameraLookAtTest = HeadlessFixture;

TEST_F(CameraLookAtTest, ALabelKeepsFacingTheCameraAsEitherMoves) {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    eye.transform().SetPosition(Vector3(0.0f, 5.0f, -5.0f));
    GameObject& tag = GameObject::Create("Name");
    tag.transform().SetPosition(Vector3(2.0f, 1.0f, 3.0f));
    tag.AddComponent<CameraLookAt>();
    // The first position repeats the starting one and the second moves the camera, so the label
    // has to turn again.
    for (const Vector3& at : {Vector3(0.0f, 5.0f, -5.0f), Vector3(9.0f, 2.0f, 3.0f)}) {
        eye.transform().SetPosition(at);
        Step();
        const Vector3 towards = glm::normalize(at - tag.transform().position());
        // Both vectors have unit length, so a dot product of 1 means the same direction.
        EXPECT_NEAR(glm::dot(tag.transform().forward(), towards), 1.0f, 1e-4f);
        // Upright: its right axis stays level.
        EXPECT_NEAR(tag.transform().right().y, 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace hideout::test
