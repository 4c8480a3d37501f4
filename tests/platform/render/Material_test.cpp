/*
 * Checks how renderers share materials and when they get their own copies, and how properties set
 * by name relate to a material's plain fields. Sharing is judged by comparing shared_ptr values,
 * which tests identity and not equal contents. Asking a renderer for material() or materials()
 * changes the renderer, since its slots then hold the copies, so the order of calls in these tests
 * matters.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

using RenderMaterial = HeadlessFixture;

TEST_F(RenderMaterial, RenderersShareAMaterialUntilOneAsksForItsOwn) {
    auto brick = Material::Create({1, 0, 0, 1}, TextureKind::Noise, "Brick");
    MeshRenderer& a = GameObject::Create("a").AddComponent<MeshRenderer>();
    MeshRenderer& b = GameObject::Create("b").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(brick);
    b.SetSharedMaterial(brick);

    // A change to the shared material shows on both.
    a.sharedMaterial()->color = {0, 1, 0, 1};
    EXPECT_EQ(b.sharedMaterial()->color, Vector4(0, 1, 0, 1));

    // material() copies once; the copy is what both views of `a` then see.
    const std::shared_ptr<Material> own = a.material();
    EXPECT_NE(own, brick);
    // A second call must return the same copy; a new one each time would lose earlier edits.
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_TRUE(a.HasOwnMaterial(0));
    EXPECT_EQ(own->name, "Brick (Instance)");
    EXPECT_EQ(own->texture, TextureKind::Noise);
    own->color = {0, 0, 1, 1};
    // Both still show the green set through the shared material, so the blue went to the copy
    // alone.
    EXPECT_EQ(b.sharedMaterial()->color, Vector4(0, 1, 0, 1));
    EXPECT_EQ(brick->color, Vector4(0, 1, 0, 1));

    // Assigning a shared material drops the copy.
    a.SetSharedMaterial(brick);
    EXPECT_FALSE(a.HasOwnMaterial(0));
    EXPECT_EQ(a.sharedMaterial(), brick);
}

TEST_F(RenderMaterial, MaterialsCopiesEverySlotAndARendererWithoutOneGetsAFreshMaterial) {
    auto body = Material::Create({1, 1, 1, 1});
    auto trim = Material::Create({0, 0, 0, 1});
    MeshRenderer& r = GameObject::Create("r").AddComponent<MeshRenderer>();
    r.SetSharedMaterials({body, trim});
    const auto& own = r.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], body);
    EXPECT_NE(own[1], trim);
    // Vectors of shared_ptr compare pointer by pointer, so the shared view must hold the very same
    // copies.
    EXPECT_EQ(r.sharedMaterials(), own);

    MeshRenderer& bare = GameObject::Create("bare").AddComponent<MeshRenderer>();
    // This has to be checked before material() is called, because that call creates a material and
    // fills the first slot.
    EXPECT_EQ(bare.sharedMaterial(), nullptr);
    ASSERT_NE(bare.material(), nullptr);
    EXPECT_EQ(bare.sharedMaterials().size(), 1u);
}

// "_MainTex" and "_Color" read and write the fields, while other names are stored apart. Names
// never set give offset 0, scale 1 and a colour of all zeros.
TEST_F(RenderMaterial, NamedPropertiesMapTheMainOnesToTheirFieldsAndKeepTheRest) {
    Material m({0.2f, 0.4f, 0.6f, 1}, TextureKind::Water);
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0, 0));
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vector2(1, 1));

    m.SetTextureOffset("_MainTex", {0.25f, -0.5f});
    m.SetTextureOffset("_BumpMap", {3, 4});
    m.SetTextureScale("_MainTex", {2, 2});
    EXPECT_EQ(m.mainTextureOffset, Vector2(0.25f, -0.5f));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(3, 4));
    EXPECT_EQ(m.mainTextureScale, Vector2(2, 2));

    // Writing the field directly must show through the name too, so the two cannot be separate
    // values.
    m.mainTextureOffset = {1, 1};
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(1, 1));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(3, 4));

    m.SetColor("_Color", {1, 0, 0, 0.5f});
    m.SetColor("_RimColor", {0, 1, 0, 1});
    EXPECT_EQ(m.color, Vector4(1, 0, 0, 0.5f));
    EXPECT_TRUE(m.isTranslucent());
    EXPECT_EQ(m.GetColor("_RimColor"), Vector4(0, 1, 0, 1));
    EXPECT_EQ(m.GetColor("_Unset"), Vector4(0, 0, 0, 0));

    // A renderer's own copy starts with every property and then goes its own way.
    MeshRenderer& r = GameObject::Create("water").AddComponent<MeshRenderer>(PrimitiveType::Plane);
    // The renderer takes a shared_ptr, so it gets a copy of the local m, and material() copies
    // that again. The "_BumpMap" offset has to survive both copies.
    r.SetSharedMaterial(std::make_shared<Material>(m));
    const auto own = r.material();
    EXPECT_EQ(own->GetTextureOffset("_BumpMap"), Vector2(3, 4));
    own->SetTextureOffset("_MainTex", {9, 9});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(1, 1));
}

}  // namespace
}  // namespace hideout::test
