#include "ai/PetController.h"

#include <string>

#include "economy/GlobalConfig.h"
#include "player/PlayerController.h"

namespace hideout {

void PetController::Start() {
    KX_Singleton<PetController>::Start();
    if (meshAgent && PlayerController::Instance)
        meshAgent->speed = PlayerController::Instance->movementSpeed;
    GlobalConfig* catalogue = GlobalConfig::Instance();
    SetUpPet(catalogue ? catalogue->UsedId(E_ITEM_CATEGORY::PET) : -1);
}

void PetController::SetUpPet(int id) {
    // An id that is no pet of the catalogue means no pet, the category's default.
    const GlobalConfig* catalogue = GlobalConfig::Instance();
    if (id >= 0 && (!catalogue || id >= catalogue->Count(E_ITEM_CATEGORY::PET))) {
        Debug::LogError(std::string("PetController.SetUpPet: no pet ")
                            .append(std::to_string(id))
                            .append(" in the catalogue; the pet is hidden"));
        id = -1;
    }
    const bool shown = id >= 0;
    // Without a pet it costs nothing: its agent leaves the crowd until a pet is shown.
    if (meshAgent) meshAgent->SetEnabled(shown);
    if (!petModeling) return;
    petModeling->gameObject().SetActive(shown);
    if (shown) petModeling->SetUpPet(id);
}

bool PetController::CheckAvaiablePathNew(const Vector3& posDes) {
    NavMesh::CalculatePath(transform().position(), posDes, NavMesh::AllAreas, _navMeshPath);
    return _navMeshPath.status == NavMeshPathStatus::PathComplete;
}

void PetController::PlayAnimIdle() {
    if (petModeling) petModeling->PlayAnimIdle();
}

void PetController::PlayRun() {
    if (petModeling) petModeling->PlayAnimRun();
}

}  // namespace hideout
