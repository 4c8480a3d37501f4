#include "shop/ShopPreview.h"

#include <cmath>

#include "ai/PetController.h"
#include "economy/GlobalConfig.h"
#include "platform/nav/Nav.h"
#include "player/PlayerController.h"
#include "shop/EmojiFace.h"

namespace hideout::ShopPreview {

namespace {
// Where the pet stands while it is shown off: at the player's side and a step ahead, so the
// shop's view of the player, which faces it, has it in sight beside them rather than
// wherever it last ran to, behind them or out of the picture.
constexpr float kBeside = 0.9f;
constexpr float kAhead = 0.35f;
// How far across from a spot beside the player the navmesh may end for the pet to stand
// there: the mesh keeps a character's radius off the walls, and the pet is smaller.
constexpr float kOffMesh = 0.45f;

void StandBeside(PetController& pet, const PlayerController& player) {
    const Transform& body = player.transform();
    Vector3 ahead = body.forward();
    ahead.y = 0.0f;
    Vector3 side = body.right();
    side.y = 0.0f;
    if (glm::length(ahead) < 1e-4f || glm::length(side) < 1e-4f) return;
    ahead = glm::normalize(ahead);
    side = glm::normalize(side);
    const Vector3 at = body.position();
    // In a corridor with a wall at each side: ahead along it, off the player's line.
    Vector3 spot = at + side * 0.55f + ahead * 0.9f;
    for (const Vector3& way : {side, -side}) {
        const Vector3 beside = at + way * kBeside + ahead * kAhead;
        Vector3 onMesh;
        if (NavMesh::SamplePosition(beside, 1.0f, onMesh) &&
            std::hypot(onMesh.x - beside.x, onMesh.z - beside.z) <= kOffMesh) {
            spot = beside;
            break;
        }
    }
    // The model alone, its agent off until the shop puts back what is in use: the agent
    // would take it back to the mesh's middle, and the pet has no collider to mind a wall's
    // edge.
    if (pet.meshAgent) pet.meshAgent->SetEnabled(false);
    pet.transform().SetPosition(spot);
    pet.transform().SetRotation(Math::LookRotation(ahead));
}

void Put(E_ITEM_CATEGORY category, int id, bool petBeside) {
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            // Dressing again what is worn would only repaint the plain skin.
            if (player->_currentId != id) player->ChangeSkin(id);
            break;
        case E_ITEM_CATEGORY::HAT:
            player->ChangeHat(id);
            break;
        case E_ITEM_CATEGORY::PET:
            // Beside the player; a negative id sends the pet away.
            if (PetController* pet = PetController::Instance()) {
                pet->SetUpPet(id);
                if (id >= 0 && petBeside) StandBeside(*pet, *player);
            }
            break;
        case E_ITEM_CATEGORY::EMOJI:
            // Worn as the face while the shop is open.
            if (EmojiFace* face = EmojiFace::Instance.Get()) face->Show(id);
            break;
        default:
            break;
    }
}
}  // namespace

void Show(E_ITEM_CATEGORY category, int id) {
    Put(category, id, true);
}

void ShowPetInUse() {
    if (const GlobalConfig* config = GlobalConfig::Instance()) {
        Put(E_ITEM_CATEGORY::PET, config->UsedId(E_ITEM_CATEGORY::PET), true);
    }
}

void ShowInUse() {
    GlobalConfig* config = GlobalConfig::Instance();
    if (!config) return;
    for (E_ITEM_CATEGORY category : {E_ITEM_CATEGORY::SKIN, E_ITEM_CATEGORY::HAT,
                                     E_ITEM_CATEGORY::PET, E_ITEM_CATEGORY::EMOJI}) {
        Put(category, config->UsedId(category), false);
    }
}

}  // namespace hideout::ShopPreview
