/*
 * Checks that a player's touch takes a token, pays its worth into the stored balance once and
 * shows a short-lived effect, and that other characters leave it alone. The fixture clears the
 * preferences, places one coin and one chest, and steps once before a test moves walkers onto
 * them. Results are read from the stored balance, the active state of the token and the tagged
 * effect objects.
 */
#include "world/Token.h"

#include "LevelObjectArena.h"
#include "economy/ScoreManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "round/GameManager.h"

namespace hideout::test {
namespace {

// A coin at (-2, 0, 0) and a chest at (2, 0, 0) with their pick-up effect, the currency
// display, and the round controller whose lost round pays nothing.
class TokenTest : public LevelObjectTest {
protected:
    TokenTest() {
        PlayerPrefs::DeleteAll();
        effect.name = "Sparkle";
        // The tag is how the tests find and count the spawned effects.
        effect.build = [](GameObject& root) { root.SetTag("Effect"); };
        round = &GameObject::Create("Round").AddComponent<GameManager>();
        GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        coin = &Make(false, Vector3(-2.0f, 0.0f, 0.0f));
        chest = &Make(true, Vector3(2.0f, 0.0f, 0.0f));
        Step();
    }
    ~TokenTest() override { PlayerPrefs::DeleteAll(); }

    Token& Make(bool isChest, const Vector3& at) {
        GameObject& o = GameObject::Create(isChest ? "Chest" : "Coin");
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>(Vector3(0.6f, 2.0f, 0.6f)).SetTrigger(true);
        GameObject& mesh = GameObject::Create("Mesh");
        mesh.transform().SetParent(&o.transform(), false);
        mesh.AddComponent<MeshRenderer>(PrimitiveType::Cylinder);
        Token& token = o.AddComponent<Token>();
        token.isChest = isChest;
        token.tokenParticle = &effect;
        return token;
    }
    // With the preferences cleared the key is absent and this gives 10, so the coin brings the
    // balance to 11 and the chest then to 14.
    static int Balance() { return PlayerPrefs::GetInt("Token", 10); }

    // Tokens hold a pointer to this member, so it has to stay in place while they exist.
    Template effect;
    GameManager* round = nullptr;
    Token* coin = nullptr;
    Token* chest = nullptr;
};

TEST_F(TokenTest, ThePlayerTakesACoinForOneAndAChestForThreeOnce) {
    struct Case {
        const char* what;
        Vector3 at;
        int worth;
    };
    for (const Case& c : {Case{"coin", {-2, 0, 0}, 1}, Case{"chest", {2, 0, 0}, 3}}) {
        SCOPED_TRACE(c.what);
        const int before = Balance();
        GameObject& player = Walker("Player");
        // Two colliders of the player touch it in the same step: it pays once.
        GameObject& hand = Walker("Player");
        // Set directly and 0.1 off centre, inside the box's half width of 0.3, so the hand is
        // already there when the player is moved in.
        hand.transform().SetPosition(c.at + Vector3(0.1f, 0.0f, 0.0f));
        MoveTo(player, c.at);
        EXPECT_EQ(Balance(), before + c.worth) << "stored at once, while the label counts";
        // Time for the label to finish counting, which must not add to the balance a second time.
        StepSeconds(0.6);
        EXPECT_EQ(Balance(), before + c.worth);
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Effect").size(), 1u);
        StepSeconds(2.0);
        EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Effect").empty()) << "gone after 2 s";
        // Leaving and coming back makes a fresh entry, so a token that could still be taken would
        // pay again here.
        MoveTo(player, Vector3(20.0f, 0.0f, 20.0f));
        MoveTo(player, c.at);
        StepSeconds(0.6);
        EXPECT_EQ(Balance(), before + c.worth) << "taken already";
        Object::Destroy(player);
        Object::Destroy(hand);
        Step();
    }
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_FALSE(chest->gameObject().activeSelf());
}

TEST_F(TokenTest, AiCharactersLeaveItAndALostRoundTakesItForNothing) {
    for (const char* tag : {"Hider", "Seeker", "Untagged"}) {
        GameObject& walker = Walker(tag);
        MoveTo(walker, Vector3(-2.0f, 0.0f, 0.0f));
        EXPECT_TRUE(coin->gameObject().activeSelf()) << tag;
        Object::Destroy(walker);
        // Lets the destroyed walker go before the next one arrives, so each tag is tried alone.
        Step();
    }
    round->gameIsOver = true;
    GameObject& player = Walker("Player");
    MoveTo(player, Vector3(-2.0f, 0.0f, 0.0f));
    StepSeconds(0.6);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    // The coin is gone, yet the balance is still the starting 10.
    EXPECT_EQ(Balance(), 10);
}

TEST_F(TokenTest, ACoinSpinsAndAChestStandsStill) {
    const Quaternion coinAt = coin->transform().rotation();
    const Quaternion chestAt = chest->transform().rotation();
    StepSeconds(0.5);
    // The rotation now times the inverse of the one at the start is the turn made in between: 40
    // degrees in 0.5 s is 80 degrees a second.
    const float turned =
        glm::degrees(glm::angle(coin->transform().rotation() * glm::inverse(coinAt)));
    EXPECT_NEAR(turned, 40.0f, 2.0f);
    EXPECT_EQ(chest->transform().rotation(), chestAt);
}

}  // namespace
}  // namespace hideout::test
