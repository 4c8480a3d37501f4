#include "round/HiderCounter.h"

#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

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
        EXPECT_EQ(Mark(tally->listDotClone[i], 1), i >= 4) << "dot " << i;
        EXPECT_FALSE(Mark(tally->listDotClone[i], 0)) << "dot " << i;
        EXPECT_TRUE(tally->listDotClone[i]->transform().IsChildOf(tally->parentDot->transform()));
    }

    tally->UpdateHidersCounterAfterCatched();
    tally->UpdateHidersCounterAfterCatched();
    EXPECT_EQ(tally->countDot, 1);
    EXPECT_TRUE(Mark(tally->listDotClone[0], 0));
    EXPECT_TRUE(Mark(tally->listDotClone[1], 0));
    EXPECT_FALSE(Mark(tally->listDotClone[2], 0));

    tally->UpdateHidersCounterAfterRevive();
    EXPECT_EQ(tally->countDot, 0);
    EXPECT_FALSE(Mark(tally->listDotClone[1], 0));
    EXPECT_TRUE(Mark(tally->listDotClone[0], 0));
}

TEST_F(HiderCounterTest, InHideOnlyTheCountMoves) {
    tally->CountHidersAtStart(3);
    tally->UpdateHidersCounterAfterCatched();
    tally->UpdateHidersCounterAfterCatched();
    EXPECT_EQ(tally->countDot, 1);
    for (const Ref<GameObject>& dot : tally->listDotClone) EXPECT_FALSE(Mark(dot, 0));
}

}  // namespace
}  // namespace hideout::test
