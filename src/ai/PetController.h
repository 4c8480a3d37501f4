#pragma once

#include "ai/state/StateManager.h"
#include "framework/singleton/KX_Singleton.h"
#include "platform/core/Core.h"
#include "platform/nav/Nav.h"
#include "world/PetModeling.h"

namespace hideout {

/// The player's pet: a cosmetic companion that runs after the player's character on the
/// navmesh. It has no collider, so it never blocks anyone, opens nothing, picks up nothing
/// and stays out of every sight ray. Its behaviour is its state machine's.
class PetController : public KX_Singleton<PetController>, public PetPoses {
public:
    /// Not used by any operation.
    int idPartner = 0;
    /// The pet's model; hidden while no pet is in use.
    Ref<PetModeling> petModeling;
    /// Moves the pet.
    Ref<NavMeshAgent> meshAgent;
    /// The pet's states, "PetIdleState" and "PetFollowPlayerState".
    Ref<StateManager> state;
    /// From the player's position to the pet's destination, in world units (scene data).
    Vector3 offsetFollow{0.0f};

    /// Takes the player's speed and puts on the pet in use.
    void Start() override;

    /// Shows pet `id` of the catalogue; a negative id hides the pet.
    void SetUpPet(int id);
    /// Whether the navmesh has a complete path from the pet to `posDes`.
    bool CheckAvaiablePathNew(const Vector3& posDes);
    /// The pet's idle and running poses.
    void PlayAnimIdle() override;
    void PlayRun() override;

private:
    /// Reused by each path query.
    NavMeshPath _navMeshPath;
};

}  // namespace hideout
