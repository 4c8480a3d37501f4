/*
 * Checks that ChangeColorEnviroment draws a scheme from colorGrounds, leaves its index in _tempInt
 * and copies its colours to three materials, the fog and the main camera's background. One test
 * covers it, first with a single scheme and then with two.
 */
#include "world/ChangeColor.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ChangeColorTest = HeadlessFixture;

TEST_F(ChangeColorTest, TheSchemeDrawnPaintsTheSharedMaterialsTheFogAndTheSky) {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    Camera& view = camera.AddComponent<Camera>();
    ChangeColor& colours = GameObject::Create("ChangeColor").AddComponent<ChangeColor>();
    colours.materialGround = Material::Create(Vector4(0.0f));
    colours.materialWall = Material::Create(Vector4(0.0f));
    colours.materialBuild = Material::Create(Vector4(0.0f));
    // All eight colours differ, so painting from the wrong scheme or the wrong field of the right
    // one would fail a check.
    const ColorGround a{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    const ColorGround b{{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0.2f, 0.3f, 0.4f, 1}};
    Step();

    // One scheme always shows.
    colours.colorGrounds = {a};
    for (int i = 0; i < 5; ++i) {
        colours.ChangeColorEnviroment();
        EXPECT_EQ(colours._tempInt, 0);
    }
    EXPECT_EQ(colours.materialWall->color, a.colorWall);
    EXPECT_EQ(colours.materialGround->color, a.colorGround);
    EXPECT_EQ(colours.materialBuild->color, a.colorBuild);
    EXPECT_EQ(RenderSettings::Get().fogColor, a.colorFog);
    EXPECT_EQ(view.backgroundColor, a.colorFog);

    // With two, both come up, each painted as drawn.
    colours.colorGrounds = {a, b};
    bool seen[2] = {false, false};
    // If the draws are even and independent, 40 of them miss one scheme with a chance of 2 in
    // 2^40, so a failure here points to the drawing and not to bad luck.
    for (int i = 0; i < 40; ++i) {
        colours.ChangeColorEnviroment();
        // The index is used on both `seen` and the scheme list, so it has to be 0 or 1.
        seen[colours._tempInt] = true;
        const ColorGround& drawn = colours.colorGrounds[static_cast<size_t>(colours._tempInt)];
        ASSERT_EQ(colours.materialGround->color, drawn.colorGround);
        ASSERT_EQ(view.backgroundColor, drawn.colorFog);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

}  // namespace
}  // namespace hideout::test
