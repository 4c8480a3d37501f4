#pragma once

#include <vector>

#include "economy/IItem.h"
#include "framework/ui/PopupUI.h"
#include "platform/services/AppEventLogger.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "shop/EmojiItemUI.h"
#include "shop/HatItemUI.h"
#include "shop/PetItemUI.h"
#include "shop/SkinItemUI.h"

namespace hideout {

/// The cosmetics shop of a level scene, shown inside the round controller's skins panel:
/// four tabs (skins, hats, pets, emojis), each a scrolling list of item cells. Tapping a cell
/// selects the item and previews it on the player's character; tapping an owned one puts it
/// in use; the cells' buy buttons buy with currency (balance at least the price) or with
/// rewarded videos (one counted per granted video, owned at `numberAds`). Close goes back to
/// the start panel with the items in use on the character.
///
/// Nothing is bought or paid twice: an owned item's buy buttons do nothing, one video request
/// runs at a time, and a video's outcome is counted for the item it was asked for, once,
/// even when it arrives after the shop has closed or the selection has moved on.
class InGameShopPopup final : public PopupUI<InGameShopPopup> {
public:
    // Tuning (scene data).
    /// How far a selected tab button rises, in layout units.
    float offsetYInTapBtn = 0.0f;
    /// Seconds of the rise.
    float timeSlideTapBtn = 0.25f;
    /// Seconds of one shake of the try-me icon.
    float timeShakeBtnTryMe = 2.0f;
    /// Pause before the repeating shake starts.
    float timeDelayShakeBtnTryMe = 0.5f;
    int vibratoShakeBtnTryMe = 10;
    /// Layout units the icon may stray.
    float strengthShakeBtnTryMe = 1.0f;

    // The tabs (scene data): button rectangle, button, list view, cells' container, template
    // cell, label shadow (none on the hat tab), and the cells spawned, in catalogue order.
    Ref<RectTransform> rectHat;
    Ref<Button> btnHat;
    Ref<ScrollRect> scvHat;
    Ref<RectTransform> contentHat;
    const Template* hatItemUI = nullptr;
    std::vector<Ref<HatItemUI>> listHatUI;

    Ref<RectTransform> rectSkin;
    Ref<Button> btnSkin;
    Ref<ScrollRect> scvSkin;
    Ref<RectTransform> contentSkin;
    const Template* skinItemUI = nullptr;
    Ref<Shadow> shadowSkin;
    std::vector<Ref<SkinItemUI>> listSkinUI;

    Ref<RectTransform> rectPet;
    Ref<Button> btnPet;
    Ref<ScrollRect> scvPet;
    Ref<RectTransform> contentPet;
    const Template* petItemUI = nullptr;
    Ref<Shadow> shadowPet;
    std::vector<Ref<PetItemUI>> listPetUI;

    Ref<RectTransform> rectEmoji;
    Ref<Button> btnEmoji;
    Ref<ScrollRect> scvEmoji;
    Ref<RectTransform> contentEmoji;
    const Template* emojiItemUI = nullptr;
    Ref<Shadow> shadowEmoji;
    std::vector<Ref<EmojiItemUI>> listEmojiUI;

    // Shared parts (scene data).
    Sprite tabSelected;
    Sprite tabUnSelect;
    Ref<Button> btnClose;
    Ref<Button> btnTryMe;
    /// The try-me icon that shakes.
    Ref<RectTransform> iconTryMe;
    /// Currency and video icons of the buy-me area.
    Ref<GameObject> iconCurrencyBtnBuyMe;
    Ref<GameObject> iconVideoBtnBuyMe;
    Vector4 colorShadowActive{0.0f, 0.0f, 0.0f, 0.5f};
    Vector4 colorShadowDeActive{0.0f, 0.0f, 0.0f, 0.0f};
    /// The price in the buy-me area.
    Ref<Text> textCurrent;
    /// Said by the message popup when the balance is below the price.
    static constexpr const char* kNotEnoughCoins = "NOT ENOUGH COINS";

    // State.
    /// Selected id per category; -1 until the first selection there.
    int _idClickedSkin = -1;
    int _idClickedHat = -1;
    int _idClickedPet = -1;
    int _idClickedEmoji = -1;
    /// Scratch id: the id in use, the try-me id.
    int _temp = 0;
    /// The cell showing the in-use mark per category; -1 for none.
    int _oldTempSkinUsed = -1;
    int _oldTempHatUsed = -1;
    int _oldTempPetUsed = -1;
    int _oldTempEmojiUsed = -1;
    /// The category of the active tab.
    E_ITEM_CATEGORY _SKIN_TYPE = E_ITEM_CATEGORY::SKIN;
    /// The tab button that is raised now.
    Ref<RectTransform> _rectTemp;
    /// The item the buy-me area and a purchase refer to.
    IItem* _currentItem = nullptr;
    /// The repeating shake of the try-me icon.
    Sequence _sequence;
    AppEventParams eventParams;

    /// Builds the four lists and selects the skin tab.
    void Awake() override;
    /// Back to the start panel through the round controller, wearing the items in use.
    void Close() override;

    void AddButtonEventListeners();
    void SetupContents();
    void SetupHatContent();
    void SetupSkinContent();
    void SetupPetContent();
    void SetupEmojiContent();

    /// Tab buttons: select their tab; nothing for the active one.
    void OnSkinButtonCliecked();
    void OnHatButtonCliecked();
    void OnPetButtonCliecked();
    void OnEmojiButtonCliecked();

    /// Selects cell `id` of the category (the item in use, or 0, on the first selection) and
    /// previews it.
    void CheckClickedItem(int id, E_ITEM_CATEGORY e_SKIN_TYPE);
    /// Moves the in-use mark to the item in use.
    void CheckUsedItem(E_ITEM_CATEGORY e_SKIN_TYPE);
    /// The buy-me area for `item`.
    void ShowBtnSupp(IItem& item);
    void SetBtnBoughtItem();
    void SetBtnLockItem();
    void SetBtnVideoItem();
    void SetBtnCurrencyItem();
    /// Shakes the try-me icon now, then again and again after a pause.
    void DoShakeButtonTry();
    /// Lowers the raised tab button, and remembers `rectTransform` as the raised one.
    void SlideOutTapBtn(RectTransform& rectTransform);
    /// Records the selected item of the active tab as the trial and logs it.
    void OnBtnTryMe();
    /// A buy button: pays with currency, or asks for a video.
    void OnBtnBuyMe(IItem& currentItem);
    /// Counts or grants the purchase of `_currentItem`.
    void OnClaimCompletedBuy();
    /// Kept for the layouts that call them; they do nothing.
    void OnModel() {}
    void OffModel() {}

    /// The selected id of `category`, or -1.
    int SelectedId(E_ITEM_CATEGORY category) const;
    /// The cell of `category` showing item `id`, or null.
    IItemUI* Cell(E_ITEM_CATEGORY category, int id) const;
    /// Whether a rewarded video asked for here has not answered yet.
    bool isVideoPending() const { return _videoPending; }

protected:
    void WillShowContent() override;
    void OnAnimationCloseFinish() override;

private:
    struct Tab {
        Ref<RectTransform>* rect;
        Ref<Button>* button;
        Ref<ScrollRect>* view;
        Ref<Shadow>* shadow;
        int* selected;
        int* inUse;
    };
    /// The fields of `category`'s tab; null outside the four.
    const Tab* TabOf(E_ITEM_CATEGORY category) const;
    void SelectTab(E_ITEM_CATEGORY category);
    int CellCount(E_ITEM_CATEGORY category) const;
    /// Counts a granted video towards `item`, or grants it: the item the purchase was for.
    void Grant(IItem& item);
    /// Brings the cell of `item` up to date after its state changed.
    void Refresh(IItem& item);
    template <class CellT, class ItemT>
    void SetupContent(std::vector<Ref<CellT>>& list, const Template* cell,
                      const Ref<RectTransform>& content, std::vector<ItemT>& items,
                      E_ITEM_CATEGORY category);

    Tab _tabs[4] = {};
    /// Where each tab button rests, by category, so a quick run of taps cannot leave one
    /// raised or sunk.
    Vector2 _tabRest[4] = {};
    bool _videoPending = false;
};

}  // namespace hideout
