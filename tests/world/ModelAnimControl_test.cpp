/*
 * Checks how a model strikes poses and how it is dressed. The first fixture wires a model to an
 * animator, a body, an emoji face and a recording pet, and its tests compare the animator's
 * parameters and the calls passed on to the pet. The second builds on it with a small catalogue
 * and checks how an item id recolours the body or replaces the figure with a creature. The model
 * comes first and the catalogue after it, and the log is emptied last so that tests can count
 * lines.
 */
#include "world/ModelAnimControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "economy/GlobalConfig.h"
#include "support/HeadlessFixture.h"
#include "world/PetModeling.h"

namespace hideout::test {
namespace {

// A pet controller stand-in: journals the poses a model forwards to it.
class PoseRecorder : public Component, public PetPoses {
public:
    void PlayAnimIdle() override { calls.push_back("idle"); }
    void PlayRun() override { calls.push_back("run"); }
    std::vector<std::string> calls;
};

// The parameters that the tests watch. The expected lists are built by walking this one in order,
// as PosesOn does, so they compare equal without sorting; a parameter absent from here would go
// unchecked.
const std::vector<std::string> kPoses = {"Loser",      "Run",      "Victory",      "Push",
                                         "JumpCatch",  "Jump",     "JumpStartAtt", "Death",
                                         "ChangeSkin", "LeftFoot", "RightFoot"};

class ModelAnimControlTest : public HeadlessFixture {
protected:
    ModelAnimControlTest() {
        GameObject& o = GameObject::Create("Model");
        animator = &o.AddComponent<Animator>();
        body = &o.AddComponent<SkinnedMeshRenderer>();
        model = &o.AddComponent<PetModeling>();
        model->modelAnimator = animator;
        model->modelSkinnedMeshRenderer = body;
        // The face and the pet stay outside the model's own hierarchy. The dressing tests count
        // the model's children, expecting 0 for the figure and 1 with a creature, so a child added
        // here would upset them.
        GameObject& face = GameObject::Create("Emoji");
        model->emojiAnimator = &face.AddComponent<Animator>();
        GameObject& pet = GameObject::Create("Pet");
        petAnimator = &pet.AddComponent<Animator>();
        pet_ = &pet.AddComponent<PoseRecorder>();
    }

    // Returns the parameters that are on, in kPoses order.
    std::vector<std::string> PosesOn() const {
        std::vector<std::string> on;
        for (const std::string& pose : kPoses) {
            if (animator->GetBool(pose)) on.push_back(pose);
        }
        return on;
    }

    Animator* animator = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    ModelAnimControl* model = nullptr;
    Animator* petAnimator = nullptr;
    PoseRecorder* pet_ = nullptr;  // no current pet until a test sets it
};

TEST_F(ModelAnimControlTest, EachPoseSetsItsParametersAndForwardsWhatThePetTakes) {
    using Op = void (ModelAnimControl::*)();
    struct Case {
        const char* name;
        Op op;
        std::vector<std::string> on;  // from every pose on
        std::vector<std::string> pet;
    };
    // Idle, Run and Push leave these six as they are and clear the other five, apart from the one
    // they set. ChangeSkin does have a call that turns it off, covered by the last row of the
    // table.
    const std::vector<std::string> neverCleared = {"Jump",       "JumpStartAtt", "Death",
                                                   "ChangeSkin", "LeftFoot",     "RightFoot"};
    // Builds the result expected of a pose that clears the others first. With "Run" it gives Run,
    // Jump, JumpStartAtt, Death, ChangeSkin, LeftFoot and RightFoot.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> on;
        for (const std::string& pose : kPoses) {
            const bool kept =
                std::find(neverCleared.begin(), neverCleared.end(), pose) != neverCleared.end();
            if (kept || std::find(extra.begin(), extra.end(), pose) != extra.end())
                on.push_back(pose);
        }
        return on;
    };
    std::vector<std::string> all = kPoses;
    // Builds the result expected of a call that clears a single parameter: the other ten stay on.
    auto without = [&](const std::string& pose) {
        std::vector<std::string> on;
        for (const std::string& p : all) {
            if (p != pose) on.push_back(p);
        }
        return on;
    };
    // A row expecting `all` shows that the call turns nothing off; it cannot show what the call
    // turns on, since everything was on before. The pet's list is ordered too: for Run it must get
    // idle before run.
    const Case cases[] = {
        {"Idle", &ModelAnimControl::PlayAnimIdle, with({}), {"idle"}},
        {"Run", &ModelAnimControl::PlayAnimRun, with({"Run"}), {"idle", "run"}},
        {"Push", &ModelAnimControl::PlayAnimPush, with({"Push"}), {"idle"}},
        {"Jump", &ModelAnimControl::PlayAnimJump, all, {"idle"}},
        {"Loser", &ModelAnimControl::PlayAnimLoser, all, {"idle"}},
        {"Victory", &ModelAnimControl::PlayAnimVictory, all, {"idle"}},
        {"JumpStartAtt", &ModelAnimControl::PlayAnimJumpStartAtt, all, {}},
        {"Death", &ModelAnimControl::PlayAnimDeath, all, {}},
        {"ChangeSkin", &ModelAnimControl::PlayAnimChangeSkin, all, {}},
        {"LeftFoot", &ModelAnimControl::PlayAnimLeftFoot, all, {}},
        {"RightFoot", &ModelAnimControl::PlayAnimRightFoot, all, {}},
        {"JumpCatch", &ModelAnimControl::PlayAnimJumpCatch, all, {}},
        {"SetOffChangeSkin", &ModelAnimControl::SetOffAnimChangeSkin, without("ChangeSkin"), {}},
    };
    model->SetCurrentPet(petAnimator, pet_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with everything on is what makes the cleared parameters visible.
        for (const std::string& pose : kPoses) animator->SetBool(pose, true);
        pet_->calls.clear();
        (model->*c.op)();
        EXPECT_EQ(PosesOn(), c.on);
        EXPECT_EQ(pet_->calls, c.pet);
    }

    // From a victory, running clears it first; a jump leaves running on.
    for (const std::string& pose : kPoses) animator->SetBool(pose, false);
    // With everything off at the start, this sequence shows that Run and Jump set their own
    // parameters, which the table leaves open for Jump.
    model->PlayAnimVictory();
    model->PlayAnimRun();
    model->PlayAnimJump();
    EXPECT_EQ(PosesOn(), (std::vector<std::string>{"Run", "Jump"}));
}

TEST_F(ModelAnimControlTest, AModelWithoutALivePetForwardsNothing) {
    // The recorder exists, but the model has not been given it yet.
    model->PlayAnimRun();
    EXPECT_TRUE(pet_->calls.empty());
    model->SetCurrentPet(petAnimator, pet_);
    Object::Destroy(pet_->gameObject());
    // Destruction takes effect at the end of the frame, so the pet is not gone until this step has
    // run.
    Step();
    model->PlayAnimRun();  // the pet is gone: nothing to reach, nothing to crash on
    // Losing the pet must not keep the model from striking its own pose.
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_EQ(model->currentPetAnimator(), nullptr);
}

TEST_F(ModelAnimControlTest, AngryEmojiStatesAreNamedByTheIdInDecimal) {
    // No catalogue exists in this fixture, so the state name comes from the id alone. The
    // two-digit id shows that the number is written out whole.
    for (const auto& [id, state] : std::vector<std::pair<int, std::string>>{
             {0, "Angry_0"}, {12, "Angry_12"}, {3, "Angry_3"}}) {
        model->SetupEmojiAngry(id);
        EXPECT_EQ(model->emojiAnimator->currentState(), state);
    }
}

TEST_F(ModelAnimControlTest, ResetHidesTheHatAndThePetShownBesideIt) {
    GameObject& hat = GameObject::Create("Hat");
    // Whatever its name suggests, this field takes the hat's whole object, and that object is what
    // gets switched off.
    model->modelHatMeshFilter = &hat;
    model->SetCurrentPet(petAnimator, pet_);
    model->ResetModel();
    EXPECT_FALSE(hat.activeSelf());
    // The pet is hidden and unlinked but not destroyed, so its animator can still be read here.
    EXPECT_FALSE(petAnimator->gameObject().activeSelf());
    EXPECT_EQ(model->currentPetAnimator(), nullptr);
}

// Three skins, two pets and two emojis, told apart by colour and by the number of shapes,
// filled in before the catalogue's creation step as a scene builds it.
class ModelDressingTest : public ModelAnimControlTest {
protected:
    ModelDressingTest() {
        GameObject& o = GameObject::Create("GlobalConfig");
        // The object is off while the lists are filled, which holds back the catalogue's creation
        // step until SetActive(true) below, when the items are in place.
        o.SetActive(false);
        catalogue = &o.AddComponent<GlobalConfig>();
        for (int i = 0; i < 3; ++i) {
            SkinItem& skin = catalogue->skinItems.emplace_back();
            // In all three numbered lists the id equals the index, so a check can read the item
            // with id 2 as skinItems[2].
            skin.id = i;
            skin.look.body = Vector4(0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1.0f);
        }
        catalogue->hatItems.emplace_back().category = E_ITEM_CATEGORY::HAT;
        for (int i = 0; i < 2; ++i) {
            PetItem& pet = catalogue->petItems.emplace_back();
            pet.id = i;
            pet.category = E_ITEM_CATEGORY::PET;
            // Pet 0 gets two shapes and pet 1 gets three, which is how CreatureShapes tells them
            // apart.
            pet.look.shapes.assign(static_cast<size_t>(i + 2), LookShape{});
        }
        for (int i = 0; i < 2; ++i) {
            EmojiItem& emoji = catalogue->emojiItems.emplace_back();
            emoji.id = i;
            emoji.category = E_ITEM_CATEGORY::EMOJI;
            emoji.look.face = Vector4(0.9f, 0.2f * static_cast<float>(i + 1), 0.1f, 1.0f);
        }
        o.SetActive(true);
        // Drops anything logged during the set-up, so a test can expect an empty log or exactly
        // one line.
        log.Clear();
    }

    Vector4 BodyColour() const { return body->sharedMaterials().at(0)->color; }
    // The creature has one child for each shape of the pet's look; a model without a creature
    // counts 0.
    int CreatureShapes() const {
        GameObject* creature = model->creature();
        return creature ? creature->transform().childCount() : 0;
    }

    GlobalConfig* catalogue = nullptr;
};

TEST_F(ModelDressingTest, DressesTheBodyByCategoryAndId) {
    model->SetupSkin(2);
    EXPECT_EQ(BodyColour(), catalogue->skinItems[2].look.body);
    model->SetupEmoji(1);
    EXPECT_EQ(BodyColour(), catalogue->emojiItems[1].look.face);
    model->SetupEmoji(-1);  // no emoji: the first one's colour
    EXPECT_EQ(BodyColour(), catalogue->emojiItems[0].look.face);

    // A negative id on a model that is not a pet creates nothing and leaves the figure showing.
    model->SetUpPet(-1);
    EXPECT_EQ(model->creature(), nullptr);
    EXPECT_TRUE(body->enabled());
    model->SetUpPet(1);
    EXPECT_EQ(CreatureShapes(), 3);
    EXPECT_FALSE(body->enabled()) << "the creature stands in for the figure";
    model->SetUpPet(0);
    Step();  // the first creature goes at the end of the frame
    EXPECT_EQ(CreatureShapes(), 2);
    // A count of 1 shows that the new creature replaced the old one and was not added beside it.
    EXPECT_EQ(model->transform().childCount(), 1);
    model->SetUpPet(-1);
    EXPECT_EQ(CreatureShapes(), 2) << "a negative id leaves the model as it is";

    model->SetupSkin(1);  // a skin again: the figure is back
    // The creature is removed at the end of the frame, so the child count is read after a step.
    Step();
    EXPECT_TRUE(body->enabled());
    EXPECT_EQ(model->transform().childCount(), 0);
    // The negative ids used above count as a valid "none" and are not reported.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ModelDressingTest, AnIdOutsideItsListShowsTheCategorysDefaultWithOneLogLine) {
    struct Case {
        const char* name;
        std::function<void()> dress;
        std::function<void()> check;
    };
    // Starts from skin 1 and pet 1, so a fall back to the first skin is visible. The pet is set
    // last because the first row needs its creature on show.
    model->SetupSkin(1);
    model->SetUpPet(1);
    // The rows share one model and their order matters: SetupSkin brings the figure back, so the
    // pet row has to run before it. Ids 3 and 2 are the first ones past the end of their lists,
    // and 7 lies well beyond.
    const Case cases[] = {
        // No pet is the pets' default: the model stays the pet it was.
        {"SetUpPet", [&] { model->SetUpPet(7); }, [&] { EXPECT_EQ(CreatureShapes(), 3); }},
        {"SetupSkin", [&] { model->SetupSkin(3); },
         [&] { EXPECT_EQ(BodyColour(), catalogue->skinItems[0].look.body); }},
        {"SetupEmoji", [&] { model->SetupEmoji(2); },
         [&] { EXPECT_EQ(BodyColour(), catalogue->emojiItems[0].look.face); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so the one line counted below belongs to this call.
        log.Clear();
        c.dress();
        c.check();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].type, LogType::Error);
        // The message has to contain the method's name, so `name` must be spelled exactly like the
        // method.
        EXPECT_NE(log.lines()[0].text.find(c.name), std::string::npos);
    }
}

}  // namespace
}  // namespace hideout::test
