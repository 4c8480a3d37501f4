#include "world/ClueTint.h"

#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using ClueTintTest = HeadlessFixture;

TEST(ClueInk, StandsTheRatioFromAnyFloorKeepingItsHueAndAlpha) {
    const Vector4 pink(0.95f, 0.30f, 0.55f, 0.8f);
    enum Shift { Darker, Lighter, Kept };
    struct Case {
        Vector4 floor;
        float ratio;
        Shift shift;
    };
    const Case cases[] = {
        {{0.86f, 0.84f, 0.78f, 1}, 4.5f, Darker},   // off-white tiles
        {{0.72f, 0.56f, 0.38f, 1}, 4.5f, Darker},   // sand: darker has more room than white's 2.9
        {{0.95f, 0.30f, 0.55f, 1}, 3.0f, Darker},   // the clue's own colour as the floor
        {{0.30f, 0.30f, 0.35f, 1}, 4.5f, Lighter},  // a dark slate floor
        {{0.05f, 0.05f, 0.05f, 1}, 4.5f, Kept},     // pink already stands 5.8 from it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floor.r << "," << c.floor.g << "," << c.floor.b);
        const Vector4 ink = ClueTint::Ink(pink, c.floor, c.ratio);
        EXPECT_GE(ClueTint::ContrastRatio(ink, c.floor), c.ratio - 1e-3f);
        EXPECT_FLOAT_EQ(ink.a, pink.a);
        if (c.shift == Kept) {
            EXPECT_LT(glm::distance(Vector3(ink), Vector3(pink)), 1e-4f);
            continue;
        }
        // No darker (lighter) than needed: a touch less and the ratio would not be met.
        EXPECT_LT(ClueTint::ContrastRatio(ink, c.floor), c.ratio + 0.1f);
        EXPECT_EQ(ClueTint::Luminance(ink) < ClueTint::Luminance(c.floor), c.shift == Darker);
        if (c.shift == Darker) {
            // Darkened towards black, the channels keep their proportions: still pink.
            EXPECT_NEAR(ink.g / ink.r, pink.g / pink.r, 1e-3f);
            EXPECT_NEAR(ink.b / ink.r, pink.b / pink.r, 1e-3f);
        }
    }
    // Out of reach, it goes all the way.
    EXPECT_EQ(ClueTint::Ink(pink, {0.5f, 0.5f, 0.5f, 1}, 21.0f), Vector4(0, 0, 0, pink.a));
}

TEST_F(ClueTintTest, TheParticlesAreReinkedWhenTheFloorIsRepainted) {
    GameObject& o = GameObject::Create("Dust");
    auto& dust = o.AddComponent<ParticleSystem>(ParticleKind::Dust);
    dust.playOnAwake = false;
    auto& tint = o.AddComponent<ClueTint>();
    tint.hue = Vector4(0.62f, 0.52f, 0.42f, 1.0f);
    tint.floor = Material::Create(Vector4(0.9f, 0.9f, 0.9f, 1.0f));
    Step();
    EXPECT_EQ(dust.color, ClueTint::Ink(tint.hue, tint.floor->color));
    tint.floor->color = Vector4(0.2f, 0.25f, 0.3f, 1.0f);
    Step();
    EXPECT_EQ(dust.color, ClueTint::Ink(tint.hue, tint.floor->color));
    EXPECT_GT(ClueTint::Luminance(dust.color), ClueTint::Luminance(tint.floor->color));
}

}  // namespace
}  // namespace hideout::test
