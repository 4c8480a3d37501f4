#include "shop/ShopPreview.h"

#include "ai/PetController.h"
#include "economy/GlobalConfig.h"
#include "player/PlayerController.h"
#include "shop/EmojiFace.h"

namespace hideout::ShopPreview {

void Show(E_ITEM_CATEGORY category, int id) {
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
            if (PetController* pet = PetController::Instance()) pet->SetUpPet(id);
            break;
        case E_ITEM_CATEGORY::EMOJI:
            // Worn as the face while the shop is open.
            if (EmojiFace* face = EmojiFace::Instance.Get()) face->Show(id);
            break;
        default:
            break;
    }
}

void ShowInUse() {
    GlobalConfig* config = GlobalConfig::Instance();
    if (!config) return;
    for (E_ITEM_CATEGORY category : {E_ITEM_CATEGORY::SKIN, E_ITEM_CATEGORY::HAT,
                                     E_ITEM_CATEGORY::PET, E_ITEM_CATEGORY::EMOJI}) {
        Show(category, config->UsedId(category));
    }
}

}  // namespace hideout::ShopPreview
