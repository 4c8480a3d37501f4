/*
 * Loads each level in turn and paints its floor in each of the level's colour schemes, then
 * measures the contrast of the dust clouds and of a freshly made footprint against that floor. The
 * level number is stored in the preferences before its scene loads, and a frame is stepped after
 * each change before any colour is read. The preferences live in a store owned by the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/StoredValues.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "round/GameManager.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneList.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"
#include "world/ChangeColor.h"
#include "world/ClueTint.h"

namespace hideout::test {
namespace {

class LevelCluesTest : public HeadlessFixture {
protected:
    LevelCluesTest() {
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
    }
    // The destructor body runs before the members are destroyed, so PlayerPrefs lets go of the
    // store while it still exists.
    ~LevelCluesTest() override { PlayerPrefs::SetStore(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

// What gives a hider away in Seek must stand out from the floor whatever scheme a play of
// a level draws: every character's dust cloud and a print laid on that floor, on every level.
TEST_F(LevelCluesTest, DustAndPrintsStandOutFromTheFloorInEverySchemeOfEveryLevel) {
    constexpr float kLeast = 4.5f;
    for (int level = 1; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        LoadNow(GameManager::SceneIndexForLevel(level));
        Step();
        ChangeColor* colours = ChangeColor::Instance();
        ASSERT_NE(colours, nullptr);
        ASSERT_FALSE(colours->colorGrounds.empty());
        const Template* print = Resources::Load("Effects/FootPrint");
        ASSERT_NE(print, nullptr);
        for (const ColorGround& scheme : colours->colorGrounds) {
            const Vector4 floor = scheme.colorGround;
            colours->materialGround->color = floor;
            // The floor's material is changed directly, so the dust needs this frame to take up
            // the new colour before it is measured.
            Step();
            int clouds = 0;
            for (ParticleSystem* dust : FindObjectsOfType<ParticleSystem>()) {
                if (dust->gameObject().name() != "DustDirtyPoof") continue;
                ++clouds;
                EXPECT_GE(ClueTint::ContrastRatio(dust->color, floor), kLeast);
            }
            // Without a single cloud the loop above would pass having compared nothing.
            EXPECT_GT(clouds, 0);
            // Made after the floor is recoloured, so the print meets the scheme under test.
            GameObject& laid = Instantiate(*print);
            for (MeshRenderer* foot : laid.GetComponentsInChildren<MeshRenderer>(true)) {
                EXPECT_GE(ClueTint::ContrastRatio(foot->sharedMaterial()->color, floor), kLeast);
            }
            Object::Destroy(laid);
        }
    }
}

}  // namespace
}  // namespace hideout::test
