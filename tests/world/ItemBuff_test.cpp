/*
 * Checks that a boost goes to the player alone, tops the remaining time up to 5 seconds and uses
 * up its pick-up. The boost component and its trigger sit on a child, while the parent is the
 * object that gets switched off, so the tests look at the parent through PickUp. Walkers and
 * MoveTo come from the shared fixture.
 */
#include "world/ItemBuff.h"

#include "LevelObjectArena.h"
#include "platform/render/Animator.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"

namespace hideout::test {
namespace {

// A speed and a walk-through-walls pick-up, each a boost on a child of the pick-up, the round
// controller that hands boosts on, and the player.
class ItemBuffTest : public LevelObjectTest {
protected:
    ItemBuffTest() {
        GameObject::Create("Round").AddComponent<GameManager>();
        GameObject& body = Walker("Player");
        body.AddComponent<Animator>();
        player = &body.AddComponent<PlayerController>();
        speed = &Make(SKILLBUFF::SPEED, Vector3(-2.0f, 0.0f, 0.0f));
        walls = &Make(SKILLBUFF::IGNOREDWALL, Vector3(2.0f, 0.0f, 0.0f));
        Step();
    }
    // The child keeps a zero offset, so the trigger is centred on `at`. The two pick-ups stand 4
    // apart and the radii add up to 0.4 + 0.3 = 0.7, so a walker on one cannot touch the other.
    ItemBuff& Make(SKILLBUFF kind, const Vector3& at) {
        GameObject& pickUp = GameObject::Create("PickUp");
        pickUp.transform().SetPosition(at);
        GameObject& buff = GameObject::Create("Buff");
        buff.transform().SetParent(&pickUp.transform(), false);
        buff.AddComponent<SphereCollider>(0.4f).SetTrigger(true);
        ItemBuff& item = buff.AddComponent<ItemBuff>();
        item.skillBuff = kind;
        return item;
    }
    // Needs an item built by Make, which gives it the parent dereferenced here.
    GameObject& PickUp(const ItemBuff& item) const {
        return item.transform().parent()->gameObject();
    }

    PlayerController* player = nullptr;
    ItemBuff* speed = nullptr;
    ItemBuff* walls = nullptr;
};

TEST_F(ItemBuffTest, ThePlayerTakesAFiveSecondBoostThatTopsUpRatherThanAddsUp) {
    // A 15-second boost from a video is running: the pick-up leaves it at 15.
    player->UpdateSpeed(15.0f);
    StepSeconds(1.0);
    // Read after the second has passed, so the check does not depend on how much of the 15 has
    // been counted off. What is left exceeds 5, so the pick-up must give neither 5 nor this value
    // plus 5.
    const float left = player->timeSpeed;
    MoveTo(player->gameObject(), Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(player->timeSpeed, left);
    EXPECT_FALSE(PickUp(*speed).activeSelf()) << "used once";

    MoveTo(player->gameObject(), Vector3(2.0f, 0.0f, 0.0f));
    // No such boost was running, so topping up gives the full 5.
    EXPECT_FLOAT_EQ(player->timeIgnoredWall, 5.0f);
    EXPECT_FALSE(PickUp(*walls).activeSelf());
}

TEST_F(ItemBuffTest, OnlyThePlayerTakesIt) {
    for (const char* tag : {"Hider", "Seeker", "Untagged"}) {
        GameObject& walker = Walker(tag);
        MoveTo(walker, Vector3(-2.0f, 0.0f, 0.0f));
        EXPECT_TRUE(PickUp(*speed).activeSelf()) << tag;
        Object::Destroy(walker);
        // Lets the removal take effect, so the next walker enters an empty trigger.
        Step();
    }
    // Catches a boost that reached the player although another walker touched the pick-up.
    EXPECT_FLOAT_EQ(player->timeSpeed, 0.0f);
}

}  // namespace
}  // namespace hideout::test
