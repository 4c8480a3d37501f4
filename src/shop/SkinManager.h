#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

namespace hideout {

/// The older skins panel, with its own prices and keys: "Skin<i>Unlocked" (1 = owned) per
/// legacy skin index and "Skin", the chosen index (default 11, the free skin).
/// Its overlays and price labels, one per legacy skin index, come from whoever builds it.
class SkinManager : public Component {
public:
    /// The panel's buttons; nothing reads them.
    Ref<GameObject> skinsPanelButtons;
    /// Played when the balance is too low for an unlock.
    Ref<GameObject> notEnoughTokensText;
    /// Lock overlay per legacy skin index.
    std::vector<Ref<GameObject>> lockedSkinImages;
    /// Price label per legacy skin index.
    std::vector<Ref<Text>> requiredTokenTexts;
    /// Nothing reads it.
    Ref<GameObject> playerHead;

    /// Writes each price into its label.
    void InitializeRequiredTokensTexts();
    /// Hides the overlay of every owned skin and puts the chosen skin on the player.
    void SkinCheck();
    /// Unlocks skin `index` if it is not owned and the balance pays for it, then chooses it.
    void SkinButton(int index);
};

}  // namespace hideout
