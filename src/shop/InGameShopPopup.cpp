/*
 * Fills the shop's four tabs from the catalogue in GlobalConfig and runs selecting, trying and
 * buying over them. A tap on a cell arrives as an event in CheckClickedItem, which drives the
 * cell; the cell then raises events that move the in-use mark and set the buy-me area. Coins and
 * videos both end in Grant, unless a video's answer comes after the shop is gone. `_SKIN_TYPE`
 * holds the tab on show and `_currentItem` the item last selected. Cells are looked up with the
 * item id as list index, so ids have to match catalogue positions.
 */
#include "shop/InGameShopPopup.h"

#include <cmath>
#include <memory>
#include <string>

#include "economy/DataManager.h"
#include "economy/GlobalConfig.h"
#include "economy/ScoreManager.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "economy/USER_DATA.h"
#include "economy/UserData.h"
#include "framework/ui/UIHelper.h"
#include "framework/util/SceneObjects.h"
#include "round/GameManager.h"
#include "services/ads/RZAdsControll.h"
#include "services/analytics/AnalyticHelper.h"
#include "services/analytics/LogNames.h"
#include "shop/ShopPreview.h"
#include "world/AudioManager.h"

namespace hideout {

namespace {

constexpr const char* kBuyPlacement = "BuyCharacter";

// The enum's value is the index into `_tabs` and `_tabRest`. Check a category that may be out of
// range with Known first, or go through TabOf.
int Index(E_ITEM_CATEGORY category) {
    return static_cast<int>(category);
}

bool Known(E_ITEM_CATEGORY category) {
    return Index(category) >= Index(E_ITEM_CATEGORY::SKIN) &&
           Index(category) <= Index(E_ITEM_CATEGORY::EMOJI);
}

// Counts one more watched video in the player's data, with kMaxCount as the ceiling. Without
// loaded data nothing is counted.
void AddRewardAd() {
    if (DataManager* data = DataManager::Instance(); data && data->userData) {
        data->userData->SetNumberRewardAds(
            stored::SaturatingAdd(data->userData->NumberRewardAds(), 1, 0, stored::kMaxCount));
    }
}

}  // namespace

// Building ---------------------------------------------------------------------------------

void InGameShopPopup::Awake() {
    PopupUI<InGameShopPopup>::Awake();
    // The base Awake can leave this object marked for destruction; then nothing is wired or built.
    if (IsDestroyPending()) return;
    // A row holds pointers to this popup's own fields, so the shared tab code reads and writes the
    // members themselves. The hat row has a null shadow, which SelectTab has to test for.
    _tabs[Index(E_ITEM_CATEGORY::SKIN)] = {&rectSkin,   &btnSkin,        &scvSkin,
                                           &shadowSkin, &_idClickedSkin, &_oldTempSkinUsed};
    _tabs[Index(E_ITEM_CATEGORY::HAT)] = {&rectHat, &btnHat,        &scvHat,
                                          nullptr,  &_idClickedHat, &_oldTempHatUsed};
    _tabs[Index(E_ITEM_CATEGORY::PET)] = {&rectPet,   &btnPet,        &scvPet,
                                          &shadowPet, &_idClickedPet, &_oldTempPetUsed};
    _tabs[Index(E_ITEM_CATEGORY::EMOJI)] = {&rectEmoji,   &btnEmoji,        &scvEmoji,
                                            &shadowEmoji, &_idClickedEmoji, &_oldTempEmojiUsed};
    // Rest positions are taken before SetupContents, which opens the skin tab and starts to lift
    // its button. Taken later, they could include part of that lift.
    for (int i = 0; i < 4; ++i) {
        if (const RectTransform* rect = _tabs[i].rect->Get())
            _tabRest[i] = rect->anchoredPosition();
    }
    AddButtonEventListeners();
    // -1 means nothing selected and nothing marked in use. SelectTab and CheckClickedItem both
    // read it to recognise a tab's first opening, so it has to be set before SetupContents.
    for (const Tab& tab : _tabs) {
        *tab.selected = -1;
        *tab.inUse = -1;
    }
    SetupContents();
}

void InGameShopPopup::AddButtonEventListeners() {
    Ref<InGameShopPopup> self(this);
    const auto bind = [&self](void (InGameShopPopup::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    if (btnSkin) btnSkin->onClick.AddListener(bind(&InGameShopPopup::OnSkinButtonCliecked));
    if (btnHat) btnHat->onClick.AddListener(bind(&InGameShopPopup::OnHatButtonCliecked));
    if (btnPet) btnPet->onClick.AddListener(bind(&InGameShopPopup::OnPetButtonCliecked));
    if (btnEmoji) btnEmoji->onClick.AddListener(bind(&InGameShopPopup::OnEmojiButtonCliecked));
    if (btnClose) btnClose->onClick.AddListener(bind(&InGameShopPopup::Close));
    if (btnTryMe) btnTryMe->onClick.AddListener(bind(&InGameShopPopup::OnBtnTryMe));
}

// The lists come first: selecting the skin tab looks for the cell of the item in use, and with an
// empty list nothing would be selected.
void InGameShopPopup::SetupContents() {
    SetupHatContent();
    SetupSkinContent();
    SetupPetContent();
    SetupEmojiContent();
    OnSkinButtonCliecked();
}

// Makes one cell per item, in catalogue order, and connects its events to this popup. Each cell
// keeps a pointer to its item, so `items` must not be resized while the cells live. A missing
// template or content rect leaves the list empty, which the lookups treat as a tab without cells.
template <class CellT, class ItemT>
void InGameShopPopup::SetupContent(std::vector<Ref<CellT>>& list, const Template* cell,
                                   const Ref<RectTransform>& content, std::vector<ItemT>& items,
                                   E_ITEM_CATEGORY category) {
    list.clear();
    if (!cell || !content) return;
    Ref<InGameShopPopup> self(this);
    for (ItemT& item : items) {
        GameObject& copy = Instantiate(*cell, &content->transform());
        CellT* ui = copy.GetComponent<CellT>();
        if (!ui) {
            Debug::LogError(std::string("shop cell template ")
                                .append(cell->name)
                                .append(" has no cell of its kind"));
            // With the wrong template no cell could work, so the copy is discarded and the list
            // left empty rather than half filled, which would break the match between ids and
            // positions.
            Object::Destroy(copy);
            list.clear();
            return;
        }
        ui->Setup(item, category);
        ui->onEventShowSuppItem.AddListener([self](IItem& shown) {
            if (self) self->ShowBtnSupp(shown);
        });
        ui->onEventsBtnClick.AddListener([self](int id, E_ITEM_CATEGORY tapped) {
            if (self) self->CheckClickedItem(id, tapped);
        });
        ui->onEventUsed.AddListener([self](E_ITEM_CATEGORY used) {
            if (self) self->CheckUsedItem(used);
        });
        // Every kind can be bought from its cell, hats included: their cells show a price.
        ui->onEventBuyClick.AddListener([self](IItem& bought) {
            if (self) self->OnBtnBuyMe(bought);
        });
        // Activated last, when the item is set and the listeners are connected.
        copy.SetActive(true);
        list.emplace_back(ui);
    }
}

void InGameShopPopup::SetupHatContent() {
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        SetupContent(listHatUI, hatItemUI, contentHat, config->hatItems, E_ITEM_CATEGORY::HAT);
    }
}

void InGameShopPopup::SetupSkinContent() {
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        SetupContent(listSkinUI, skinItemUI, contentSkin, config->skinItems, E_ITEM_CATEGORY::SKIN);
    }
}

void InGameShopPopup::SetupPetContent() {
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        SetupContent(listPetUI, petItemUI, contentPet, config->petItems, E_ITEM_CATEGORY::PET);
    }
}

void InGameShopPopup::SetupEmojiContent() {
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        SetupContent(listEmojiUI, emojiItemUI, contentEmoji, config->emojiItems,
                     E_ITEM_CATEGORY::EMOJI);
    }
}

// Lookups ----------------------------------------------------------------------------------

const InGameShopPopup::Tab* InGameShopPopup::TabOf(E_ITEM_CATEGORY category) const {
    return Known(category) ? &_tabs[Index(category)] : nullptr;
}

// Gives -1 for a tab that has not been opened yet as well as for an unknown category.
int InGameShopPopup::SelectedId(E_ITEM_CATEGORY category) const {
    const Tab* tab = TabOf(category);
    return tab && tab->selected ? *tab->selected : -1;
}

int InGameShopPopup::CellCount(E_ITEM_CATEGORY category) const {
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return static_cast<int>(listSkinUI.size());
        case E_ITEM_CATEGORY::HAT:
            return static_cast<int>(listHatUI.size());
        case E_ITEM_CATEGORY::PET:
            return static_cast<int>(listPetUI.size());
        case E_ITEM_CATEGORY::EMOJI:
            return static_cast<int>(listEmojiUI.size());
    }
    return 0;
}

// Callers may pass an id straight from stored state: -1, or an id past the end of the list, gives
// null. With 5 cells, ids 0 to 4 are valid.
IItemUI* InGameShopPopup::Cell(E_ITEM_CATEGORY category, int id) const {
    if (id < 0 || id >= CellCount(category)) return nullptr;
    const auto at = static_cast<size_t>(id);
    switch (category) {
        case E_ITEM_CATEGORY::SKIN:
            return listSkinUI[at].Get();
        case E_ITEM_CATEGORY::HAT:
            return listHatUI[at].Get();
        case E_ITEM_CATEGORY::PET:
            return listPetUI[at].Get();
        case E_ITEM_CATEGORY::EMOJI:
            return listEmojiUI[at].Get();
    }
    return nullptr;
}

// Tabs -------------------------------------------------------------------------------------

void InGameShopPopup::OnSkinButtonCliecked() {
    SelectTab(E_ITEM_CATEGORY::SKIN);
}
void InGameShopPopup::OnHatButtonCliecked() {
    SelectTab(E_ITEM_CATEGORY::HAT);
}
void InGameShopPopup::OnPetButtonCliecked() {
    SelectTab(E_ITEM_CATEGORY::PET);
}
void InGameShopPopup::OnEmojiButtonCliecked() {
    SelectTab(E_ITEM_CATEGORY::EMOJI);
}

void InGameShopPopup::SelectTab(E_ITEM_CATEGORY category) {
    const Tab* tab = TabOf(category);
    // The first selection of the scene runs even on the skin tab, so the list opens with the
    // item in use selected and shown.
    if (!tab || (_SKIN_TYPE == category && SelectedId(category) >= 0)) return;
    for (const Tab& other : _tabs) {
        if (Button* button = other.button->Get()) {
            if (Image* face = button->GetComponent<Image>()) {
                face->SetSprite(&other == tab ? tabSelected : tabUnSelect);
            }
        }
    }
    // The hat tab has no label shadow and leaves the others as they are.
    if (tab->shadow) {
        for (const Tab& other : _tabs) {
            if (other.shadow && *other.shadow) {
                (*other.shadow)
                    ->SetEffectColor(&other == tab ? colorShadowActive : colorShadowDeActive);
            }
        }
    }
    // The lists are not switched on and off here. The chosen one moves to the end of its siblings,
    // which puts it in front of the others; its parent is moved instead when it has one.
    if (ScrollRect* view = tab->view->Get()) {
        if (Transform* parent = view->transform().parent()) {
            parent->SetAsLastSibling();
        } else {
            view->transform().SetAsLastSibling();
        }
    }
    // On the first opening this passes -1, and CheckClickedItem picks the item in use. On a later
    // one it passes the tab's last selection, which refreshes the buy-me area and the preview for
    // this tab.
    CheckClickedItem(*tab->selected, category);
    if (RectTransform* rect = tab->rect->Get()) {
        // A button that is already raised is left alone. Otherwise the rise is counted from the
        // stored rest position, not from where the button is now, so repeated taps cannot make it
        // climb: with a rest y of 100 and an offset of 20 it ends at 120 every time.
        if (_rectTemp.Get() != rect) {
            const Vector2 rest = _tabRest[Index(category)];
            Tweens::KillTarget(*rect);
            rect->SetAnchoredPosition(rest);
            UiTweens::AnchorPos(*rect, rest + Vector2(0.0f, offsetYInTapBtn), timeSlideTapBtn);
            SlideOutTapBtn(*rect);
        }
    }
}

// Puts the button raised before back to its rest position at once, without a slide, and remembers
// the new one. On the first call there is none to put back.
void InGameShopPopup::SlideOutTapBtn(RectTransform& rectTransform) {
    if (RectTransform* previous = _rectTemp.Get(); previous && previous != &rectTransform) {
        // Back where it rests, even when its own rise is still under way.
        Tweens::KillTarget(*previous);
        for (int i = 0; i < 4; ++i) {
            if (_tabs[i].rect->Get() == previous) previous->SetAnchoredPosition(_tabRest[i]);
        }
    }
    _rectTemp = &rectTransform;
}

// Selection --------------------------------------------------------------------------------

void InGameShopPopup::CheckClickedItem(int id, E_ITEM_CATEGORY e_SKIN_TYPE) {
    _SKIN_TYPE = e_SKIN_TYPE;
    const Tab* tab = TabOf(e_SKIN_TYPE);
    if (!tab || CellCount(e_SKIN_TYPE) == 0) return;
    int& selected = *tab->selected;
    // On a tab's first selection the id passed in is ignored and the item in use is taken. With 8
    // cells, 5 in use selects 5, while -1 or 8 falls back to 0. The first item is asked, as
    // GetIDUsing answers for its whole kind.
    if (selected < 0) {
        selected = 0;
        const int used = Cell(e_SKIN_TYPE, 0)->item()->GetIDUsing();
        id = used >= 0 && used < CellCount(e_SKIN_TYPE) ? used : 0;
        selected = id;
    } else {
        // The old highlight goes before the new one is set, so selecting the same cell again still
        // leaves it highlighted.
        if (IItemUI* old = Cell(e_SKIN_TYPE, selected)) old->DisableClickUI();
        selected = id;
    }
    IItemUI* cell = Cell(e_SKIN_TYPE, id);
    if (!cell) return;
    // CheckTypeBuy shows a buy button without asking whether the item is owned; SetClickedUI then
    // hides it for an owned one. The other way round, an owned item would keep its price button.
    // SetClickedUI also raises the events that lead to CheckUsedItem and ShowBtnSupp.
    cell->CheckTypeBuy();
    cell->SetClickedUI();
    ShopPreview::Show(e_SKIN_TYPE, selected);
}

void InGameShopPopup::CheckUsedItem(E_ITEM_CATEGORY e_SKIN_TYPE) {
    const Tab* tab = TabOf(e_SKIN_TYPE);
    IItemUI* first = Cell(e_SKIN_TYPE, 0);
    if (!tab || !first) return;
    const int used = first->item()->GetIDUsing();
    _temp = used;
    // Looked up before the old mark is cleared: an id without a cell leaves the current mark as it
    // was.
    IItemUI* cell = Cell(e_SKIN_TYPE, used);
    if (!cell) return;
    // Off first, then on, so the mark stays when the same item is put in use again. On the first
    // call `inUse` is -1 and there is no old cell.
    if (IItemUI* old = Cell(e_SKIN_TYPE, *tab->inUse)) old->DisableUsedUI();
    cell->SetUsedUI();
    *tab->inUse = used;
}

// The buy-me area ---------------------------------------------------------------------------

void InGameShopPopup::ShowBtnSupp(IItem& item) {
    // Stored before the branches because SetBtnCurrencyItem reads the price from it. Ownership is
    // tested first, then the lock, and the price kind last, so a locked item priced in coins shows
    // the AD mark and not its price.
    _currentItem = &item;
    if (item.IsBought()) {
        SetBtnBoughtItem();
    } else if (item.IsLock()) {
        SetBtnLockItem();
    } else if (item.type == E_ITEM_BUY::VIDEO) {
        SetBtnVideoItem();
    } else {
        SetBtnCurrencyItem();
    }
}

// Beside the character the area says one thing for the selection: nothing for an item owned,
// the AD mark for one a video obtains or unlocks, the coin and the price for one to buy. A
// mark left over from the selection before would float there with nothing to say.
void InGameShopPopup::SetBtnBoughtItem() {
    if (textCurrent) textCurrent->gameObject().SetActive(false);
    SetActive(iconCurrencyBtnBuyMe, false);
    SetActive(iconVideoBtnBuyMe, false);
}

void InGameShopPopup::SetBtnLockItem() {
    if (textCurrent) textCurrent->gameObject().SetActive(false);
    SetActive(iconCurrencyBtnBuyMe, false);
    SetActive(iconVideoBtnBuyMe, true);
    DoShakeButtonTry();
}

void InGameShopPopup::SetBtnVideoItem() {
    if (textCurrent) textCurrent->gameObject().SetActive(false);
    SetActive(iconCurrencyBtnBuyMe, false);
    SetActive(iconVideoBtnBuyMe, true);
    DoShakeButtonTry();
}

void InGameShopPopup::SetBtnCurrencyItem() {
    if (textCurrent) {
        textCurrent->gameObject().SetActive(true);
        if (_currentItem) textCurrent->SetText(_currentItem->PriceText());
    }
    SetActive(iconCurrencyBtnBuyMe, true);
    SetActive(iconVideoBtnBuyMe, false);
    DoShakeButtonTry();
}

void InGameShopPopup::DoShakeButtonTry() {
    const std::string id(USER_DATA::IdDGTryMeSkinShop);
    // Stops both the first shake and the loop that follows it, since they share this id. It comes
    // before the reduced-motion test, so a shake already running stops as well.
    Tweens::Kill(id);
    RectTransform* icon = iconTryMe.Get();
    // A player who asked for less motion gets the icon still.
    if (!icon || settings::ReducedMotion()) return;
    // Shaken about where it rests: layout reads the anchored position, not the transform.
    const Vector2 rest = icon->anchoredPosition();
    const float strength = strengthShakeBtnTryMe;
    // `t` runs from 0 to 1 over the whole shake, so this turns the vibrato per second into half
    // turns per shake. A vibrato of 10 over 0.4 seconds gives 4: the angle goes from 0 to 4 pi,
    // two full swings sideways and one up and down.
    const float swings = static_cast<float>(vibratoShakeBtnTryMe) * timeShakeBtnTryMe;
    Ref<RectTransform> target(icon);
    // Captures `this` for the duration, so it may be called only while the popup lives: right
    // below, and in the completion callback after `self` has been tested.
    const auto shake = [target, rest, strength, swings, this] {
        return Tweens::To<float>(
                   Ref<Object>(target.Get()), [] { return 0.0f; },
                   [target, rest, strength, swings](const float& t) {
                       // At `t` = 1 the fade is 0, so the shake ends exactly at `rest`. With a
                       // strength of 8 it is down to 4 halfway.
                       if (!target) return;
                       // Swings that turn a quarter turn each time and die away to nothing.
                       const float fade = strength * (1.0f - t);
                       const float a = t * swings * Math::PI;
                       target->SetAnchoredPosition(
                           rest + Vector2(std::sin(a) * fade, std::sin(a * 0.5f) * fade));
                   },
                   1.0f, timeShakeBtnTryMe)
            .SetEase(Ease::Linear);
    };
    Ref<InGameShopPopup> self(this);
    // One shake runs at once; when it completes, a delayed sequence repeats it without end, until
    // the next Tweens::Kill with this id.
    shake().SetId(id).OnComplete([self, shake, id] {
        if (!self) return;
        self->_sequence = Tweens::CreateSequence();
        self->_sequence.Append(shake())
            .SetDelay(self->timeDelayShakeBtnTryMe)
            .SetLoops(-1, LoopType::Restart)
            .SetId(id);
    });
}

// Try me and buying -------------------------------------------------------------------------

void InGameShopPopup::OnBtnTryMe() {
    // Records the tab's selected item as the one on trial and logs the request; nothing is paid or
    // granted here. OnBtnBuyMe switches the trial off again.
    if (Known(_SKIN_TYPE)) _temp = SelectedId(_SKIN_TYPE);
    if (GlobalConfig* config = GlobalConfig::Instance()) {
        config->SetIdItemShopCharacter(_SKIN_TYPE, _temp);
    }
    eventParams.clear();
    eventParams.emplace_back("level", stored::CurrentLevel());
    AnalyticHelper::LogEvent(LOG_AD::rad_shop_try_request,
                             static_cast<float>(stored::CurrentLevel()), &eventParams);
}

void InGameShopPopup::OnBtnBuyMe(IItem& currentItem) {
    // An owned item's buttons can show for a moment (a selection shows them before it hides
    // them again): it is never paid for twice.
    if (currentItem.IsBought()) return;
    if (GlobalConfig* config = GlobalConfig::Instance()) config->SetOffTrialItemShopCharacter();
    _currentItem = &currentItem;
    // Emojis too: the cell shows what was bought at once.
    CheckClickedItem(currentItem.id, currentItem.category);

    if (currentItem.type == E_ITEM_BUY::VIDEO) {
        RZAdsControll* ads = RZAdsControll::Instance();
        // One video at a time: a second tap while one plays asks for nothing.
        if (!ads || _videoPending) return;
        // Set before the call, because an answer given during ShowRewardedVideo clears it; set
        // afterwards, it would stay true and block later videos.
        _videoPending = true;
        Ref<InGameShopPopup> self(this);
        IItem* item = &currentItem;
        // Shared, so that copies of the callback see the same flag: the first answer counts and a
        // repeated one is dropped.
        auto answered = std::make_shared<bool>(false);
        ads->ShowRewardedVideo(kBuyPlacement, [self, item, answered](bool success) {
            if (*answered) return;
            *answered = true;
            // Cleared before success is looked at, so a video that failed or was skipped can be
            // asked for again.
            if (self) self->_videoPending = false;
            if (!success) return;
            AddRewardAd();
            // For the item the video was asked for, whatever is selected now, and even when
            // the shop has gone with its scene: the video was watched.
            if (self) {
                self->Grant(*item);
            } else if (!item->IsBought()) {
                // The same counting as in Grant, without cells or sound. With `numberAds` at 2,
                // the first video only raises the count; the second makes the item owned and in
                // use.
                item->SetSawNumberADS();
                if (item->GetNumberSawADS() >= item->numberAds) {
                    item->SetBought();
                    item->SetUsing();
                }
            }
        });
        return;
    }

    // Tested before anything is granted, since the price is taken through this object.
    ScoreManager* balance = ScoreManager::Instance.Get();
    if (!balance) {
        Debug::LogWarning("shop: no balance display to pay through; nothing bought");
        return;
    }
    // A balance equal to the price is enough: at a price of 100, 100 coins buy the item and 99
    // bring the sound and the message.
    if (stored::Balance() < currentItem.price) {
        if (AudioManager* board = AudioManager::Instance.Get()) board->NotEnoughTokenSound();
        UIHelper::ShowMessage(kNotEnoughCoins, true);
        return;
    }
    OnClaimCompletedBuy();
    balance->DecrementToken(currentItem.price);
}

// Grants what `_currentItem` holds. OnBtnBuyMe points it at the item being bought before calling
// this.
void InGameShopPopup::OnClaimCompletedBuy() {
    if (_currentItem) Grant(*_currentItem);
}

// Handles one payment in coins or one watched video. With `numberAds` at 3, the first two videos
// raise the count, refresh the cell and return; the third goes on to make the item owned and in
// use. Items not priced in videos skip the count and are owned at once.
void InGameShopPopup::Grant(IItem& item) {
    if (item.IsBought()) return;
    const bool byVideo = item.type == E_ITEM_BUY::VIDEO;
    if (byVideo) item.SetSawNumberADS();
    Refresh(item);
    if (byVideo && item.GetNumberSawADS() < item.numberAds) return;
    Debug::Log(std::string("ads ").append(std::to_string(item.GetNumberSawADS())));
    item.SetBought();
    item.SetUsing();
    // Refreshed a second time because the item is owned only now: this pass hides the buy buttons
    // and moves the in-use mark.
    Refresh(item);
    if (AudioManager* board = AudioManager::Instance.Get()) board->PurchaseSound();
}

void InGameShopPopup::Refresh(IItem& item) {
    if (item.category == _SKIN_TYPE) {
        // On the tab on show the item is selected afresh, which also updates the buy-me area and
        // the preview. For another tab this call would change `_SKIN_TYPE` while the old list
        // stays in front.
        CheckClickedItem(item.id, item.category);
        return;
    }
    // A late answer for another tab: its cell and in-use mark follow, the tab on show stays.
    if (IItemUI* cell = Cell(item.category, item.id)) {
        // RefreshState hides the in-use mark of an owned item, so CheckUsedItem has to come after
        // it to set the mark again.
        cell->RefreshState();
        if (item.IsBought()) CheckUsedItem(item.category);
    }
}

// Opening and closing ------------------------------------------------------------------------

void InGameShopPopup::WillShowContent() {
    PopupUI<InGameShopPopup>::WillShowContent();
    // The pet in use comes to stand beside the character, where the shop shows it off.
    ShopPreview::ShowPetInUse();
}

void InGameShopPopup::OnAnimationCloseFinish() {
    PopupUI<InGameShopPopup>::OnAnimationCloseFinish();
}

void InGameShopPopup::Close() {
    // Without a round only the preview is reset, from the item last looked at to what is in use.
    if (GameManager* round = GameManager::Instance.Get()) round->SkinsBackButton();
    ShopPreview::ShowInUse();
}

}  // namespace hideout
