/*
 * Checks that portals with the same index link up in pairs and carry characters from one end to
 * the other. The fixture builds one pair and one portal without a partner, then steps once so that
 * the links exist before a test reads them. Each test moves an object into a portal and looks at
 * where it stands on the ground plane afterwards.
 */
#include "world/Portal.h"

#include "LevelObjectArena.h"
#include "ai/AiArena.h"
#include "ai/EnemyHider.h"

namespace hideout::test {
namespace {

// Portals 1 at (2, 0, 2) and (-3, 0, -3), each a round volume of radius 0.4, and a lone
// portal 2 at (3, 0, -3).
class PortalTest : public LevelObjectTest {
protected:
    PortalTest() {
        a = &Make(1, Vector3(2.0f, 0.0f, 2.0f));
        b = &Make(1, Vector3(-3.0f, 0.0f, -3.0f));
        lone = &Make(2, Vector3(3.0f, 0.0f, -3.0f));
        Step();
    }
    Portal& Make(int index, const Vector3& at) {
        GameObject& o = GameObject::Create("Portal " + std::to_string(index));
        o.SetStatic(true);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>(0.4f).SetTrigger(true);
        Portal& portal = o.AddComponent<Portal>();
        portal.portalIndex = index;
        return portal;
    }
    // Drops the height, so (2, 0.7, 2) compares as (2, 2) and y can be checked apart.
    static Vector2 Flat(const GameObject& o) {
        return Vector2(o.transform().position().x, o.transform().position().z);
    }
    Portal* a = nullptr;
    Portal* b = nullptr;
    Portal* lone = nullptr;
};

TEST_F(PortalTest, CharactersComeOutAtTheOtherEndAtTheirOwnHeightAndOnlyThePlayerIsHeard) {
    EXPECT_EQ(a->teleportToPortal.Get(), b);
    EXPECT_EQ(b->teleportToPortal.Get(), a);
    EXPECT_FALSE(lone->teleportToPortal);
    // Three portals give one message: the pair link to each other and only the lone one reports.
    EXPECT_EQ(log.Count("no partner"), 1);
    for (const std::string& tag : Tags()) {
        SCOPED_TRACE(tag);
        GameObject& walker = Walker(tag);
        MoveTo(walker, Vector3(2.0f, 0.7f, 2.0f));
        const bool character = tag == "Player" || tag == "Seeker" || tag == "Hider";
        EXPECT_EQ(Flat(walker), character ? Vector2(-3.0f, -3.0f) : Vector2(2.0f, 2.0f));
        EXPECT_FLOAT_EQ(walker.transform().position().y, 0.7f);
        EXPECT_EQ(sound->teleportSound->isPlaying(), tag == "Player");
        // The source outlives the walker, so a sound left running from the Player would fail the
        // check for the next tag.
        sound->teleportSound->Stop();
        Object::Destroy(walker);
        Step();
    }
    // Without a partner a portal takes nobody anywhere.
    GameObject& player = Walker("Player");
    MoveTo(player, Vector3(3.0f, 0.0f, -3.0f));
    EXPECT_EQ(Flat(player), Vector2(3.0f, -3.0f));
}

TEST_F(PortalTest, ARoundTripNeedsAWalkOutOfTheFarEndAndBackIn) {
    GameObject& player = Walker("Player");
    MoveTo(player, Vector3(2.0f, 0.0f, 2.0f));
    ASSERT_EQ(Flat(player), Vector2(-3.0f, -3.0f));
    // Standing in the far end, or moving about inside it, sends it nowhere.
    Step(10, Engine::kFixedDelta);
    // About 0.14 from the centre, inside the radius of 0.4, so this is movement within the volume
    // and not an exit.
    MoveTo(player, Vector3(-3.1f, 0.0f, -2.9f));
    EXPECT_EQ(Flat(player), Vector2(-3.1f, -2.9f));
    // The arrival stays listed at the far end while it is inside and is dropped once it walks out;
    // after that, walking in carries it again.
    EXPECT_EQ(b->tempCharacters.size(), 1u);
    MoveTo(player, Vector3(-6.0f, 0.0f, -6.0f));  // out
    EXPECT_TRUE(b->tempCharacters.empty());
    MoveTo(player, Vector3(-3.0f, 0.0f, -3.0f));  // and in again
    EXPECT_EQ(Flat(player), Vector2(2.0f, 2.0f));
}

// An AI hider picks where to go next as it steps in, and walks on from the far end on the
// mesh.
TEST_F(PortalTest, AnAiHiderComesOutOnTheMeshAndHeadsSomewhereNew) {
    BuildOpenArena();
    GameObject& character = MakeCharacter("Enemy 1", Vector3(0.0f));
    character.AddComponent<SphereCollider>(0.4f);
    EnemyHider& hider = character.AddComponent<EnemyHider>();
    Step();
    const Vector3 before = hider.agent->destination();
    // Zeroed after the hider has had its first step, so draws made at start-up do not count below.
    hider._numberFind = 0;
    MoveTo(character, Vector3(2.0f, 0.0f, 2.0f));
    EXPECT_GE(hider._numberFind, 1) << "no new destination drawn";
    EXPECT_NE(hider.vector3Pos, before);
    Step();
    EXPECT_TRUE(hider.agent->isOnNavMesh());
    EXPECT_LT(glm::distance(Flat(character), Vector2(-3.0f, -3.0f)), 0.2f);
    EXPECT_LT(Math::Distance(hider.agent->destination(), hider.vector3Pos), 0.05f);
    StepSeconds(0.5);
    EXPECT_GT(glm::distance(Flat(character), Vector2(-3.0f, -3.0f)), 0.5f) << "walks on";
}

}  // namespace
}  // namespace hideout::test
