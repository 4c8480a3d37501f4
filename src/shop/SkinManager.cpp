#include "shop/SkinManager.h"

#include <string>

#include "economy/ScoreManager.h"
#include "economy/StaticVariables.h"
#include "economy/StoredValues.h"
#include "framework/util/SceneObjects.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animation.h"
#include "player/PlayerController.h"
#include "world/AudioManager.h"

namespace hideout {

namespace {
constexpr std::string_view kChosenKey = "Skin";
constexpr int kFreeSkin = 11;

std::string OwnedKey(int index) {
    return "Skin" + std::to_string(index) + "Unlocked";
}

bool Known(int index) {
    return index >= 0 && index < static_cast<int>(StaticVariables::requiredTokensToUnlock.size());
}

int Price(int index) {
    return StaticVariables::requiredTokensToUnlock[static_cast<size_t>(index)];
}
}  // namespace

void SkinManager::InitializeRequiredTokensTexts() {
    for (size_t i = 0; i < requiredTokenTexts.size(); ++i) {
        const int index = static_cast<int>(i);
        if (requiredTokenTexts[i] && Known(index)) {
            requiredTokenTexts[i]->SetText(std::to_string(Price(index)));
        }
    }
}

void SkinManager::SkinCheck() {
    for (size_t i = 0; i < lockedSkinImages.size(); ++i) {
        if (PlayerPrefs::GetInt(OwnedKey(static_cast<int>(i)), 0) == 1) {
            SetActive(lockedSkinImages[i], false);
        }
    }
    if (PlayerController* player = PlayerController::Instance.Get()) {
        player->ChangeSkin(PlayerPrefs::GetInt(kChosenKey, kFreeSkin));
    }
}

void SkinManager::SkinButton(int index) {
    // A button wired to an index the price list does not have buys nothing.
    if (!Known(index)) return;
    const bool buying = PlayerPrefs::GetInt(OwnedKey(index), 0) == 0;
    if (buying) {
        // The balance as the currency display shows it: an untouched store holds the
        // starting 10, not 0, so a skin the player is shown they can pay for is not refused.
        // The display stores a spend at once, so a second unlock sees the first one's price.
        if (stored::Balance() < Price(index)) {
            if (notEnoughTokensText) {
                if (Animation* notice = notEnoughTokensText->GetComponent<Animation>()) {
                    notice->Play();
                }
            }
            if (AudioManager::Instance) AudioManager::Instance->NotEnoughTokenSound();
            return;
        }
        PlayerPrefs::SetInt(OwnedKey(index), 1);
        if (ScoreManager::Instance) {
            ScoreManager::Instance->DecrementToken(Price(index));
        } else {
            stored::AddToBalance(-Price(index));  // never a free skin
        }
    }
    PlayerPrefs::SetInt(kChosenKey, index);
    SkinCheck();
    if (AudioManager::Instance) {
        if (buying) {
            AudioManager::Instance->PurchaseSound();
        } else {
            AudioManager::Instance->SkinSwitchSound();
        }
    }
}

}  // namespace hideout
