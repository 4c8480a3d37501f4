/*
 * Checks that a water map shows its surface and scrolls the texture, while a dry map hides the
 * surface and leaves the offset alone. Build has to come first in a test: it creates the round
 * controller with the map kind already set, then the surface and its controller, and steps once so
 * that the controller can act on them.
 */
#include "world/EnviromentControll.h"

#include <gtest/gtest.h>

#include "round/GameManager.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

class EnviromentControllTest : public HeadlessFixture {
protected:
    // A level's water surface, its controller drifting it 0.1 a second, and the round
    // controller that knows whether the map is a water map.
    void Build(bool water) {
        GameObject::Create("Round").AddComponent<GameManager>().isWaterMap = water;
        GameObject& surface = GameObject::Create("Water");
        renderer = &surface.AddComponent<MeshRenderer>(PrimitiveType::Plane);
        renderer->SetSharedMaterial(shared);
        controller = &GameObject::Create("EnviromentControll").AddComponent<EnviromentControll>();
        controller->meshRenderer = renderer;
        controller->speedOffset = 0.1f;
        Step();
    }
    // Reads the material the renderer holds now, which is no longer `shared` once the controller
    // has given the surface its own copy.
    Vector2 Offset() const { return renderer->sharedMaterial()->GetTextureOffset("_MainTex"); }

    std::shared_ptr<Material> shared = Material::Create(Vector4(0.2f, 0.5f, 0.9f, 1.0f));
    MeshRenderer* renderer = nullptr;
    EnviromentControll* controller = nullptr;
};

TEST_F(EnviromentControllTest, OnAWaterMapTheSurfaceShowsAndFlowsDiagonallyUntilPaused) {
    Build(true);
    EXPECT_EQ(EnviromentControll::instance.Get(), controller);
    EXPECT_TRUE(renderer->gameObject().activeSelf());
    StepSeconds(2.0);
    // 0.1 a second for 2 seconds gives 0.2. The tolerance of 0.01 equals a tenth of a second of
    // drift, which covers the extra step in Build.
    EXPECT_NEAR(Offset().x, 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(Offset().x, Offset().y);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0.0f)) << "its own copy moves";

    Time::SetTimeScale(0.0f);
    const Vector2 paused = Offset();
    // Frames go on running at time scale 0, so the drift has to follow scaled time to stand still
    // here.
    Step(60);
    EXPECT_EQ(Offset(), paused);
    Time::SetTimeScale(1.0f);
}

TEST_F(EnviromentControllTest, OnDryLandTheSurfaceIsHiddenAndStill) {
    Build(false);
    EXPECT_FALSE(renderer->gameObject().activeSelf());
    StepSeconds(1.0);
    // The running offset itself stays at 0, so the drift is skipped and not merely out of sight.
    EXPECT_FLOAT_EQ(controller->followOffsetX, 0.0f);
}

}  // namespace
}  // namespace hideout::test
