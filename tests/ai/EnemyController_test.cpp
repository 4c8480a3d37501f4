/*
 * Exercises how a character gets its looks: which skin model it wears, which colour it takes from
 * the shared palette, and which effects and labels show as it becomes a hider, is caught and is
 * freed. Each test sets the scene first (palette, seed, map, player's role), then dresses a
 * character, which comes back already awake with its skin drawn. An EnemyHider is added afterwards
 * where a test needs the role, and a Step lets its set-up run before anything is checked.
 */
#include "ai/EnemyController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AiArena.h"
#include "ai/EnemyColorManager.h"
#include "ai/EnemyHider.h"
#include "economy/GlobalConfig.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

const Vector4 kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1);

class EnemyControllerTest : public HeadlessFixture {
protected:
    EnemyControllerTest() {
        // Stored values outlive a single test, so they are cleared both before the scene is built
        // and in the destructor.
        PlayerPrefs::DeleteAll();
        BuildOpenArena();
        // The names on the tags come from the catalogue's list.
        GameObject::Create("GlobalConfig").AddComponent<GlobalConfig>();
        round = &GameObject::Create("Round").AddComponent<GameManager>();
        GameObject& body = GameObject::Create("Player");
        body.AddComponent<Animator>();
        player = &body.AddComponent<PlayerController>();
        // After the player, whose plain skin would take a colour of its own.
        palette = &GameObject::Create("EnemyColorManager").AddComponent<EnemyColorManager>();
        // Each plain skin uses up one entry, so three colours serve exactly three plain
        // characters.
        palette->colors = {kRed, kGreen, kBlue};
    }
    ~EnemyControllerTest() override { PlayerPrefs::DeleteAll(); }

    EnemyController& Dress(int skins) {
        // The count goes up first, so the names run Enemy 1, Enemy 2 and so on within one test.
        const std::string name = std::string("Enemy ").append(std::to_string(++made));
        return MakeDressedCharacter(name.c_str(), Vector3(0.0f), skins, looks);
    }

    static bool Active(const Ref<GameObject>& object) { return object->activeSelf(); }
    static bool Active(const Ref<TextMesh>& label) { return label->gameObject().activeSelf(); }

    GameManager* round = nullptr;
    PlayerController* player = nullptr;
    EnemyColorManager* palette = nullptr;
    SharedLooks looks;
    int made = 0;
};

TEST_F(EnemyControllerTest, PlainSkinsWearDistinctPaletteColoursAndKeepTheirsOnceItIsEmpty) {
    std::vector<Vector4> worn;
    for (int i = 0; i < 3; ++i) {
        // A single skin model is always the plain one.
        EnemyController& c = Dress(1);
        ASSERT_EQ(c._tempRandom, 0);
        // The body's colour is the reference: the supplementary material, both in the controller's
        // list and on its renderer, has to match it.
        const Vector4 body = c.skinnedMeshRenderers[0]->sharedMaterial()->color;
        EXPECT_EQ(c.materials[0]->color, body);
        ASSERT_FALSE(c.suppRenderer->sharedMaterials().empty());
        EXPECT_EQ(c.suppRenderer->sharedMaterials()[0]->color, body);
        worn.push_back(body);
    }
    EXPECT_TRUE(palette->colors.empty());
    std::vector<Vector4> expected = {kRed, kGreen, kBlue};
    for (const Vector4& colour : expected) {
        // Which character gets which colour is left to chance, so the check is that each colour
        // was worn once, in whatever order.
        EXPECT_EQ(std::count(worn.begin(), worn.end(), colour), 1);
    }
    // The characters share their materials as level assets: colouring one must not reach
    // the others through them.
    EXPECT_EQ(looks.body->color, Vector4(0.9f, 0.9f, 0.9f, 1.0f));
    EXPECT_EQ(looks.supp->color, Vector4(0.5f, 0.5f, 0.5f, 1.0f));

    // The fourth character finds the palette empty and must fall back on the colours of the shared
    // materials, not fail or repeat a colour.
    EnemyController& late = Dress(1);
    EXPECT_EQ(late.skinnedMeshRenderers[0]->sharedMaterial()->color, looks.body->color);
    EXPECT_EQ(late.suppRenderer->sharedMaterials()[0]->color, looks.supp->color);
}

TEST_F(EnemyControllerTest, OtherSkinsTakeNoColourAndSkinElevenWearsTheSeekerVariantAsAHider) {
    for (const int skin : {5, 11}) {
        SCOPED_TRACE(skin);
        // The seed fixes just the next draw, so the character must be dressed straight after; a
        // random draw in between would use it up and give another skin.
        SeedForNextDraw(skin, 12);
        EnemyController& c = Dress(12);
        ASSERT_EQ(c._tempRandom, skin);
        EXPECT_EQ(c.animator.Get(), c.animatorsSkin[static_cast<size_t>(skin)].Get());
        for (size_t i = 0; i < c.animatorsSkin.size(); ++i) {
            EXPECT_EQ(c.animatorsSkin[i]->gameObject().activeSelf(), i == size_t(skin)) << i;
        }
        // Still three after each pass: neither skin 5 nor skin 11 may take a colour from the
        // palette.
        EXPECT_EQ(palette->colors.size(), 3u);

        EnemyHider& hider = c.gameObject().AddComponent<EnemyHider>();
        // The hider sets itself up during this step; hiding and catching it come after that.
        Step();
        hider.Hide();
        hider.Caught();
        const auto& worn = c.skinnedMeshRenderers[static_cast<size_t>(skin)]->sharedMaterial();
        // After the same hide and catch, skin 5 must not be in the seeker variant while skin 11
        // must be, so the rule hangs on the skin and not on the role.
        EXPECT_EQ(worn == looks.seekerVariant, skin == 11);
        EXPECT_EQ(hider.animator.Get(), c.animator.Get());
    }
}

TEST_F(EnemyControllerTest, WaterEffectFollowsTheMapUntilSeekSetsUpTheHiders) {
    struct Case {
        bool water, playerSeeks;
    };
    for (const Case k :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(k.water ? "water" : "land").append(k.playerSeeks ? " seek" : ""));
        // Map and role are set before the character is dressed, because it wakes inside Dress and
        // may read them there.
        round->isWaterMap = k.water;
        player->_isSeeker = k.playerSeeks;
        EnemyController& c = Dress(2);
        Step();
        // Before a role is added the map alone decides: on water with a seeking player the effect
        // is on here and goes off once the hider is set up below.
        EXPECT_EQ(Active(c.effectWater), k.water);
        const std::vector<std::string>& names = GlobalConfig::Instance()->nameArr;
        EXPECT_NE(std::find(names.begin(), names.end(), c.textName->text), names.end())
            << c.textName->text;

        c.gameObject().AddComponent<EnemyHider>();
        Step();
        EXPECT_EQ(Active(c.effectWater), k.water && !k.playerSeeks);
        EXPECT_EQ(Active(c.textName), !k.playerSeeks);
        // The destruction is carried through by the next step, so each case starts without the
        // previous character.
        Object::Destroy(c.gameObject());
        Step();
    }
}

TEST_F(EnemyControllerTest, ACatchShowsNameCageAndCallForHelpAndAFreeingTakesCageAndHelpAway) {
    // With the player seeking, the name tag starts hidden, which makes its appearance at the catch
    // visible to the checks.
    player->_isSeeker = true;
    EnemyController& c = Dress(2);
    EnemyHider& hider = c.gameObject().AddComponent<EnemyHider>();
    Step();
    ASSERT_FALSE(Active(c.textName));
    EXPECT_FALSE(Active(c.cage));
    EXPECT_FALSE(Active(c.effectHelp));

    hider.Caught();
    EXPECT_TRUE(Active(c.textName));
    EXPECT_TRUE(Active(c.cage));
    EXPECT_TRUE(Active(c.effectHelp));

    hider.Recuse();
    EXPECT_FALSE(Active(c.cage));
    EXPECT_FALSE(Active(c.effectHelp));
    // Freeing undoes the cage and the call for help but not the name, which stays readable once
    // the hider has been caught.
    EXPECT_TRUE(Active(c.textName));
    EXPECT_FALSE(Active(c.effectSeeker)) << "a hider never shows the seeker's looks";
    EXPECT_FALSE(Active(c.auraSeek));
}

}  // namespace
}  // namespace hideout::test
