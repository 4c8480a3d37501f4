#include "scenes/LevelPet.h"

#include <string>

#include "ai/PET_STATE.h"
#include "ai/PetController.h"
#include "ai/PetFollowPlayerState.h"
#include "ai/PetIdleState.h"
#include "ai/state/StateManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Animator.h"
#include "scenes/ChildObject.h"
#include "world/PetModeling.h"

namespace hideout {

namespace {

// At the player's right and a little farther from the level's cameras (they look along +z):
// on screen beside the player, never in front of it, and not behind the walls nearer the
// camera that the player stands behind.
constexpr Vector3 kOffsetFollow{1.0f, 0.0f, 0.5f};

template <class State>
void AddState(GameObject& machine, std::string_view name, PetController& pet) {
    // Off until the machine enters it: a state acts when it is switched on.
    GameObject& state = Child(machine, std::string(name), Vector3(0.0f), false);
    state.AddComponent<State>().petController = &pet;
}

}  // namespace

GameObject& BuildPet(const LevelData& level) {
    GameObject& root = GameObject::Create("Pet");
    root.transform().SetPosition(level.playerStart + kOffsetFollow);
    auto& agent = root.AddComponent<NavMeshAgent>();
    // Small, quick to get going and out of everyone's way: it trails the player, who stops
    // and turns at once.
    agent.radius = 0.25f;
    agent.height = 0.8f;
    agent.acceleration = 40.0f;
    agent.avoidance = false;
    PetController& pet = root.AddComponent<PetController>();
    pet.meshAgent = &agent;
    pet.offsetFollow = kOffsetFollow;

    GameObject& model = Child(root, "PetModel");
    auto& animator = model.AddComponent<Animator>("Idle");
    // The pose parameters pick the states the model is drawn in.
    animator.AddTransition("", "Won0", "Victory", true);
    animator.AddTransition("", "Lost0", "Loser", true);
    animator.AddTransition("", "Run", "Run", true);
    animator.AddTransition("Run", "Idle", "Run", false);
    animator.AddTransition("Won0", "Idle", "Victory", false);
    animator.AddTransition("Lost0", "Idle", "Loser", false);
    auto& modeling = model.AddComponent<PetModeling>();
    modeling.modelAnimator = &animator;
    pet.petModeling = &modeling;

    GameObject& machine = Child(root, "PetStates");
    auto& states = machine.AddComponent<StateManager>();
    states.defaultState = std::string(PET_STATE::Idle);
    AddState<PetIdleState>(machine, PET_STATE::Idle, pet);
    AddState<PetFollowPlayerState>(machine, PET_STATE::TargetPlayer, pet);
    pet.state = &states;
    return root;
}

}  // namespace hideout
