/*
 * Turns the state of one item into the looks of its shop cell, and taps on the cell into events.
 * Set-up picks one of three looks: locked, on sale or owned. A tap on the cell only reports the
 * item's id and category; the cell is selected when its owner calls SetClickedUI, and that call is
 * also what puts an owned item in use.
 */
#include "shop/IItemUI.h"

#include <string>

#include "framework/util/SceneObjects.h"

namespace hideout {

namespace {

template <class T>
void Show(const Ref<T>& part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

}  // namespace

void IItemUI::Awake() {
    Component::Awake();
    Ref<IItemUI> self(this);
    // The handlers are wrapped with a Ref to the cell, so a tap that arrives after the cell is
    // gone finds `self` empty and does nothing.
    const auto bind = [&self](void (IItemUI::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    if (btnClick) btnClick->onClick.AddListener(bind(&IItemUI::OnBtnClick));
    if (btnVideo) btnVideo->onClick.AddListener(bind(&IItemUI::OnBtnClickVideo));
    if (btnCurrency) btnCurrency->onClick.AddListener(bind(&IItemUI::OnBtnClickCurrency));
}

void IItemUI::SetupCoreUI(IItem& item, E_ITEM_CATEGORY category) {
    _myitem = &item;
    _category = category;
    // Switched on for every state; SetBoughtUI hides it again, so this has to come before the
    // switch.
    SetActive(objUnBought, true);
    if (imgIcon) imgIcon->SetSprite(item.preview);
    switch (item.GetItemType()) {
        case E_ITEM_TYPE::BOUGHT:
            SetBoughtUI();
            break;
        case E_ITEM_TYPE::UNLOCK:
            SetUnlockUI();
            break;
        default:
            SetLockUI();
            break;
    }
}

void IItemUI::SetLockUI() {
    SetActive(objUsed, false);
    SetActive(objClicked, false);
    SetActive(objLocked, true);
}

void IItemUI::SetUnlockUI() {
    SetActive(objUsed, false);
    SetActive(objClicked, false);
    SetActive(objLocked, false);
    CheckTypeBuy();
}

void IItemUI::SetBoughtUI() {
    for (const Ref<GameObject>* part :
         {&objUsed, &objClicked, &objLocked, &objUnBought, &objClickedNoBought}) {
        SetActive(*part, false);
    }
    Show(btnVideo, false);
    Show(btnCurrency, false);
    if (imgIcon && _myitem) imgIcon->SetSprite(_myitem->preview);
}

void IItemUI::CheckTypeBuy() {
    // Both buttons go off first, then the one that fits comes back, so a cell never offers two
    // ways to pay. A video item with 1 of 3 videos watched reads "1 / 3"; other price kinds get
    // the price text.
    Show(btnVideo, false);
    Show(btnCurrency, false);
    if (!_myitem) return;
    if (_myitem->type != E_ITEM_BUY::VIDEO) {
        Show(btnCurrency, true);
        if (textCurrency) {
            textCurrency->SetText(_myitem->PriceText());
            Show(textCurrency, true);
        }
        return;
    }
    Show(btnVideo, true);
    if (textNumberAds) {
        textNumberAds->SetText(std::to_string(_myitem->GetNumberSawADS())
                                   .append(" / ")
                                   .append(std::to_string(_myitem->numberAds)));
    }
}

void IItemUI::SetUsedUI() {
    SetActive(objUsed, true);
    SetActive(objLocked, false);
}

void IItemUI::DisableUsedUI() {
    SetActive(objUsed, false);
}

void IItemUI::DisableClickUI() {
    SetActive(objClicked, false);
    SetActive(objClickedNoBought, false);
}

void IItemUI::SetClickedUI() {
    if (!_myitem) return;
    if (_myitem->IsBought()) {
        SetActive(objClicked, true);
    } else {
        SetActive(objClickedNoBought, true);
    }
    CheckBought();
}

void IItemUI::CheckBought() {
    if (_myitem->IsBought()) {
        // SetUsing comes before the event because the shop's listener asks the item which id is in
        // use and moves the mark there. SetClickedUI has already ruled out a null item.
        _myitem->SetUsing();
        onEventUsed.Invoke(_category);
        Show(btnVideo, false);
        Show(btnCurrency, false);
    }
    ShowBtnSuppItem();
}

void IItemUI::ShowBtnSuppItem() {
    if (_myitem) onEventShowSuppItem.Invoke(*_myitem);
}

void IItemUI::OnBtnClick() {
    if (_myitem) onEventsBtnClick.Invoke(_myitem->id, _category);
}

void IItemUI::OnBtnClickVideo() {
    if (_myitem) onEventBuyClick.Invoke(*_myitem);
}

void IItemUI::OnBtnClickCurrency() {
    if (_myitem) onEventBuyClick.Invoke(*_myitem);
}

}  // namespace hideout
