/*
 * Calling SetInvisible on the model child swaps its material, flags the parent's PlayerController
 * and starts the clip; SetVisible undoes the first two. The tests check that a flagged player
 * ignores Caught, and that a new SetInvisible does nothing until the clip has run out.
 */
#include "player/Invisible.h"

#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// The player with its model as a child: a renderer and a 2-second invisibility clip.
class InvisibleTest : public HeadlessFixture {
protected:
    InvisibleTest() {
        GameObject& body = GameObject::Create("Player");
        body.SetTag("Player");
        body.AddComponent<Animator>();
        player = &body.AddComponent<PlayerController>();
        GameObject& model = GameObject::Create("Model");
        model.transform().SetParent(&body.transform(), false);
        rend = &model.AddComponent<MeshRenderer>();
        rend->SetSharedMaterial(plain);
        model.AddComponent<Animation>().AddClip("Vanish", 2.0f);
        invisible = &model.AddComponent<Invisible>();
        invisible->invisibleMaterial = ghost;
        invisible->defaultMaterial = plain;
        Step();
    }

    // Default member initialisers run before the constructor body, so both materials exist when
    // the body hands them to the renderer and the component.
    std::shared_ptr<Material> plain = Material::Create(Vector4(1.0f));
    std::shared_ptr<Material> ghost = Material::Create(Vector4(1.0f, 1.0f, 1.0f, 0.2f));
    PlayerController* player = nullptr;
    MeshRenderer* rend = nullptr;
    Invisible* invisible = nullptr;
};

TEST_F(InvisibleTest, ShieldsThePlayerInTheOtherMaterialUntilSetVisible) {
    invisible->SetInvisible();
    EXPECT_EQ(rend->sharedMaterial(), ghost);
    EXPECT_TRUE(player->isInvisible);
    EXPECT_TRUE(invisible->anim->isPlaying());
    player->Caught();
    EXPECT_FALSE(player->gameIsOver);

    invisible->SetVisible();
    EXPECT_EQ(rend->sharedMaterial(), plain);
    EXPECT_FALSE(player->isInvisible);
}

TEST_F(InvisibleTest, IsIgnoredWhileTheClipStillPlays) {
    invisible->SetInvisible();
    StepSeconds(1.0);
    invisible->SetVisible();
    // SetVisible leaves the clip running, so this call at 1.0 s of 2.0 s is refused; a restart
    // would have put the clip time back near zero.
    invisible->SetInvisible();
    EXPECT_EQ(rend->sharedMaterial(), plain);
    EXPECT_FALSE(player->isInvisible);
    EXPECT_GT(invisible->anim->time(), 0.9f);

    // Together with the first second this makes 2.5 s, past the clip's end, so the next call is
    // accepted and the clip starts again from zero.
    StepSeconds(1.5);
    ASSERT_FALSE(invisible->anim->isPlaying());
    invisible->SetInvisible();
    EXPECT_EQ(rend->sharedMaterial(), ghost);
    EXPECT_TRUE(player->isInvisible);
    EXPECT_LT(invisible->anim->time(), 0.1f);
}

}  // namespace
}  // namespace hideout::test
