/*
 * Checks what a door does when a walker enters its trigger: the leaves swing for characters, and
 * the door sound is kept for the player. The fixture places one door at the origin, and the tests
 * bring walkers in from far off with MoveTo, whose physics step delivers the contact. Between
 * cases the walkers are destroyed and the leaves are given time to finish, because a door that is
 * still swinging ignores a newcomer.
 */
#include "world/Door.h"

#include "LevelObjectArena.h"
#include "platform/physics/BoxCollider.h"

namespace hideout::test {
namespace {

// A door volume at the origin with two leaves, each with both clips.
class DoorTest : public LevelObjectTest {
protected:
    DoorTest() {
        GameObject& o = GameObject::Create("Door");
        o.SetStatic(true);
        o.AddComponent<BoxCollider>(Vector3(1.0f, 2.0f, 3.0f)).SetTrigger(true);
        for (const char* side : {"LeafLeft", "LeafRight"}) {
            GameObject& leaf = GameObject::Create(side);
            leaf.transform().SetParent(&o.transform(), false);
            Animation& clips = leaf.AddComponent<Animation>();
            clips.AddClip("DoorAnim1", 1.0f);
            clips.AddClip("DoorAnim2", 1.0f);
        }
        // Nothing here fills `anims`: the door gathers the leaves itself, and they come out in the
        // order they were parented, LeafLeft at 0.
        door = &o.AddComponent<Door>();
        Step();
    }
    Animation& Leaf(size_t i) const { return *door->anims[i]; }
    Door* door = nullptr;
};

TEST_F(DoorTest, CharactersSwingItOpenAndOnlyThePlayerIsHeard) {
    ASSERT_EQ(door->anims.size(), 2u);
    EXPECT_EQ(door->anims[0]->gameObject().name(), "LeafLeft");
    for (const std::string& tag : Tags()) {
        SCOPED_TRACE(tag);
        GameObject& walker = Walker(tag);
        MoveTo(walker, Vector3(0.0f));
        const bool character = tag == "Player" || tag == "Seeker" || tag == "Hider";
        EXPECT_EQ(Leaf(0).isPlaying(), character);
        EXPECT_EQ(sound->doorSound->isPlaying(), tag == "Player");
        // Keeps the player's sound from being taken for the next tag's.
        sound->doorSound->Stop();
        Object::Destroy(walker);
        StepSeconds(1.5);  // the leaves come to rest
    }
}

TEST_F(DoorTest, EachLeafPlaysTheClipItsSideGivesAndASwingingDoorIsNotRestarted) {
    for (const bool isLeft : {true, false}) {
        SCOPED_TRACE(isLeft);
        door->isLeft = isLeft;
        GameObject& first = Walker("Hider");
        MoveTo(first, Vector3(0.0f));
        // The two leaves take opposite clips, and isLeft decides which leaf gets which.
        EXPECT_TRUE(Leaf(0).IsPlaying(isLeft ? "DoorAnim1" : "DoorAnim2"));
        EXPECT_TRUE(Leaf(1).IsPlaying(isLeft ? "DoorAnim2" : "DoorAnim1"));
        StepSeconds(0.5);
        const float swung = Leaf(0).time();
        GameObject& second = Walker("Player");
        // The second walker arrives halfway through the one-second clip and still lands inside the
        // volume.
        MoveTo(second, Vector3(0.0f, 0.0f, 0.5f));
        EXPECT_GT(Leaf(0).time(), swung) << "restarted by the second walker";
        EXPECT_FALSE(sound->doorSound->isPlaying());
        Object::Destroy(first);
        Object::Destroy(second);
        // With the half second already played, this takes the clips past their one-second length
        // before isLeft changes.
        StepSeconds(1.0);
    }
}

}  // namespace
}  // namespace hideout::test
