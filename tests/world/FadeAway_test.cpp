#include "world/FadeAway.h"

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using FadeAwayTest = HeadlessFixture;

// Two prints from one template share a material; each thins out on its own clock, the
// shared one is left as it was, and an inactive part fades with the rest.
TEST_F(FadeAwayTest, EachObjectFadesOnItsOwnFromSolidToNothingOverItsLifetime) {
    auto ink = Material::Create(Vector4(0.5f, 0.1f, 0.2f, 0.8f));
    auto print = [&](float lifetime) -> FadeAway& {
        GameObject& root = GameObject::Create("Print");
        for (bool active : {true, false}) {
            GameObject& foot = GameObject::Create("Foot");
            foot.transform().SetParent(&root.transform(), false);
            foot.AddComponent<MeshRenderer>(PrimitiveType::Cylinder).SetSharedMaterial(ink);
            foot.SetActive(active);
        }
        FadeAway& fade = root.AddComponent<FadeAway>();
        fade.lifetime = lifetime;
        return fade;
    };
    auto alphas = [](FadeAway& fade) {
        std::vector<float> out;
        for (MeshRenderer* r : fade.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
            out.push_back(r->material()->color.a);
        }
        return out;
    };
    FadeAway& early = print(1.0f);
    Step(30);
    FadeAway& late = print(1.0f);
    Step();
    for (float a : alphas(late)) EXPECT_NEAR(a, 0.8f, 0.01f);
    float previous = 0.8f;
    for (int frame = 0; frame < 40; ++frame) {
        const std::vector<float> a = alphas(early);
        EXPECT_EQ(a.front(), a.back());
        EXPECT_LE(a.front(), previous);
        previous = a.front();
        Step();
    }
    EXPECT_FLOAT_EQ(alphas(early).front(), 0.0f);
    EXPECT_GT(alphas(late).front(), 0.3f);
    EXPECT_FLOAT_EQ(ink->color.a, 0.8f);
}

}  // namespace
}  // namespace hideout::test
