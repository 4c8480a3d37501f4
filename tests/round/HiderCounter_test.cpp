/*
 * Drives the row of catch dots through a round and reads which of their marks are switched on. The
 * fixture puts a GameManager, a player and the counter in one scene and hands the counter a parent
 * and a dot prefab. A test chooses the player's role, has CountHidersAtStart clone the dots, then
 * moves countDot with catches and revives. The cloning comes first because the marks live on those
 * clones.
 */
#include "round/HiderCounter.h"

#include <gtest/gtest.h>

#include "economy/Settings.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// Child 0 is "Caught" and child 1 is "Beyond", in the order the template creates them. activeSelf
// reads the mark's own switch, whatever its parents' state.
bool Mark(const Ref<GameObject>& dot, int mark) {
    return dot->transform().GetChild(mark)->gameObject().activeSelf();
}

class HiderCounterTest : public HeadlessFixture {
protected:
    HiderCounterTest() {
        GameObject::Create("Round").AddComponent<GameManager>();
        GameObject& body = GameObject::Create("Player");
        body.AddComponent<Animator>();
        player = &body.AddComponent<PlayerController>();
        GameObject& parent = GameObject::Create("Dots");
        tally = &GameObject::Create("Tally").AddComponent<HiderCounter>();
        tally->parentDot = &parent;
        tally->dotPerfabs = &dot;
    }

    // Creation order fixes the child index that Mark reads. Both marks start hidden, so one seen
    // active later was switched on by the counter.
    Template dot{"Dot", [](GameObject& root) {
                     for (const char* mark : {"Caught", "Beyond"}) {
                         GameObject& child = GameObject::Create(mark);
                         child.transform().SetParent(&root.transform(), false);
                         child.SetActive(false);
                     }
                 }};
    PlayerController* player = nullptr;
    HiderCounter* tally = nullptr;
};

TEST_F(HiderCounterTest, DotsBeyondTheTargetCarryTheSecondMarkAndCatchesMarkThemInOrder) {
    player->_isSeeker = true;
    tally->CountHidersAtStart(6);
    ASSERT_EQ(tally->listDotClone.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // With the target at 4, dots 4 and 5 of the six lie beyond it.
        EXPECT_EQ(Mark(tally->listDotClone[i], 1), i >= 4) << "dot " << i;
        EXPECT_FALSE(Mark(tally->listDotClone[i], 0)) << "dot " << i;
        EXPECT_TRUE(tally->listDotClone[i]->transform().IsChildOf(tally->parentDot->transform()));
    }

    tally->UpdateHidersCounterAfterCatched();
    tally->UpdateHidersCounterAfterCatched();
    // countDot is the index of the last caught dot, not a tally: two catches give 1, and the
    // revive below clears dot 1 and takes it back to 0.
    EXPECT_EQ(tally->countDot, 1);
    EXPECT_TRUE(Mark(tally->listDotClone[0], 0));
    EXPECT_TRUE(Mark(tally->listDotClone[1], 0));
    EXPECT_FALSE(Mark(tally->listDotClone[2], 0));

    tally->UpdateHidersCounterAfterRevive();
    EXPECT_EQ(tally->countDot, 0);
    EXPECT_FALSE(Mark(tally->listDotClone[1], 0));
    EXPECT_TRUE(Mark(tally->listDotClone[0], 0));
}

// The catch is marked at once either way; with motion the mark grows into its ring and the
// ring bumps, both ending at their size.
TEST_F(HiderCounterTest, ACaughtDotFillsWithAPopAndEndsFilled) {
    player->_isSeeker = true;
    tally->CountHidersAtStart(3);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        settings::SetReducedMotion(reduced);
        tally->UpdateHidersCounterAfterCatched();
        const Ref<GameObject>& dot = tally->listDotClone[tally->countDot];
        const Transform& mark = *dot->transform().GetChild(0);
        ASSERT_TRUE(Mark(dot, 0));
        Step();
        // One frame in, a moving mark is still growing, while reduced motion already shows it at
        // full size.
        EXPECT_EQ(mark.localScale().x < 1.0f, !reduced);
        StepSeconds(HiderCounter::kFillSeconds + 0.05);
        EXPECT_EQ(mark.localScale(), Vector3(1.0f));
        EXPECT_EQ(dot->transform().localScale(), Vector3(1.0f));
    }
    settings::SetReducedMotion(false);
    PlayerPrefs::DeleteAll();
}

TEST_F(HiderCounterTest, InHideOnlyTheCountMoves) {
    // _isSeeker keeps its default here; the tests above set it to true before counting.
    tally->CountHidersAtStart(3);
    tally->UpdateHidersCounterAfterCatched();
    tally->UpdateHidersCounterAfterCatched();
    EXPECT_EQ(tally->countDot, 1);
    for (const Ref<GameObject>& dot : tally->listDotClone) EXPECT_FALSE(Mark(dot, 0));
}

}  // namespace
}  // namespace hideout::test
