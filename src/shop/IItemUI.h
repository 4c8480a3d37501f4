#pragma once

#include "economy/IItem.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/ItemEvent.h"

namespace hideout {

/// One entry of a shop list: an item's icon and state (locked, on sale with its price or its
/// video progress, owned, in use, selected), and the player's taps turned into events for the
/// shop. It never reads the store on its own: its looks change only when the shop or its own
/// buttons drive it.
class IItemUI : public Component {
public:
    /// Either buy button was tapped.
    EventShowBtnSuppItem onEventBuyClick;
    /// The cell itself was tapped.
    EventItem onEventsBtnClick;
    /// A tap put the owned item in use.
    EventUsedItem onEventUsed;
    /// Raised at the end of every selection, for the shop's buy-me area.
    EventShowBtnSuppItem onEventShowSuppItem;

    // Parts of the cell's template (scene data).
    Ref<Image> imgIcon;
    /// Selection highlight of an owned item, and of one not owned.
    Ref<GameObject> objClicked;
    Ref<GameObject> objClickedNoBought;
    /// Decoration of an item not owned.
    Ref<GameObject> objUnBought;
    /// In-use mark.
    Ref<GameObject> objUsed;
    /// Lock overlay.
    Ref<GameObject> objLocked;
    /// Parts no operation touches.
    Ref<GameObject> objPriceTag;
    Ref<Text> textPriceTag;
    Ref<GameObject> icoBuyVideo;
    /// Watched-video progress of a video-priced item ("1 / 2").
    Ref<Text> textNumberAds;
    /// The cell's main button, and the buy-by-video and buy-with-currency buttons.
    Ref<Button> btnClick;
    Ref<Button> btnVideo;
    Ref<Button> btnCurrency;
    /// Price of a currency-priced item.
    Ref<Text> textCurrency;

    /// Wires the three buttons.
    void Awake() override;

    /// Shows the buy button that fits the item's price kind, with its price or progress.
    void CheckTypeBuy();
    void SetUsedUI();
    void DisableUsedUI();
    /// Hides both selection highlights.
    void DisableClickUI();
    /// Shows the selection highlight; an owned item is put in use (onEventUsed); then
    /// onEventShowSuppItem in every case.
    void SetClickedUI();

    /// Shows the item's current state again, as set-up did.
    void RefreshState() {
        if (_myitem) SetupCoreUI(*_myitem, _category);
    }

    /// The item shown; null before set-up.
    IItem* item() const { return _myitem; }
    E_ITEM_CATEGORY category() const { return _category; }

protected:
    /// Shows `item` in its current state.
    void SetupCoreUI(IItem& item, E_ITEM_CATEGORY category);
    void SetLockUI();
    void SetUnlockUI();
    void SetBoughtUI();

private:
    void CheckBought();
    void ShowBtnSuppItem();
    void OnBtnClick();
    void OnBtnClickVideo();
    void OnBtnClickCurrency();

    IItem* _myitem = nullptr;
    E_ITEM_CATEGORY _category = E_ITEM_CATEGORY::SKIN;
};

/// The cell of one item kind: keeps a typed reference to its item.
template <class TItem>
class ItemUIOf : public IItemUI {
public:
    /// The item shown; null before set-up.
    TItem* _item = nullptr;

    /// Stores the item, then shows it.
    void Setup(TItem& item, E_ITEM_CATEGORY e_SKIN_TYPE) {
        _item = &item;
        SetupCoreUI(item, e_SKIN_TYPE);
    }
};

}  // namespace hideout
