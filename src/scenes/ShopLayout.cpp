/*
 * Builds the cosmetics shop as a tree of UI objects and hands its parts to the InGameShopPopup
 * component, which gets pointers to them. BuildShop registers one cell template per list, makes
 * the popup and its sprites, then calls BuildTab four times; each call adds a tab button and a
 * scrolling list and loads that list's cell template. The order matters: a cell path has to be
 * registered before BuildTab loads it, and the unselected tab sprite has to be set before the tabs
 * copy it. Cell size constants are shared by the cells and the grids that arrange them.
 */
#include "scenes/ShopLayout.h"

#include <string>

#include "platform/ui/Ui.h"
#include "scenes/UiKit.h"
#include "shop/EmojiFace.h"
#include "shop/InGameShopPopup.h"

namespace hideout {

using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::TextButton;
using namespace UiKit::Look;

namespace {

// Opaque: the lists lie one over the other, and the one in front hides the rest whole, its
// empty cells too.
const Vector4 kSheet(0.10f, 0.12f, 0.19f, 1.0f);
const Vector4 kCard(0.20f, 0.24f, 0.34f, 1.0f);
const Vector4 kTab(0.26f, 0.31f, 0.44f, 1.0f);
const Vector4 kDim(0.0f, 0.0f, 0.0f, 0.55f);

// Used both for the cell's own rect and for the grid's cellSize, so cards and grid slots agree. A
// wider cell also has to fit four times across the list; see the column count in BuildTab.
constexpr float kCellWidth = 230.0f;
constexpr float kCellHeight = 290.0f;

// The pieces of a cell on show at once are laid in drawing order: highlights behind the
// card, then the card, the icon, the buy buttons, and the overlays on top.
template <class Cell>
void BuildCell(GameObject& root) {
    // One builder serves the four item types. Cell needs to have every member assigned near the
    // end, or the instantiation does not compile.
    root.AddComponent<RectTransform>().SetSizeDelta(Vector2(kCellWidth, kCellHeight));
    Cell& cell = root.AddComponent<Cell>();
    const Vector2 size(kCellWidth, kCellHeight);
    // Both highlights are 16 units larger than the card in each direction, 246 by 306 around 230
    // by 290. Since the opaque card is drawn over them, just an 8-unit rim shows: gold for this
    // one, white for the next.
    Image& owned = Picture(root, "Clicked", Sprite::MakeRounded("CellClicked", 34.0f), kCentre,
                           Vector2(0.0f), size + Vector2(16.0f), kGold);
    Image& notOwned = Picture(root, "ClickedNoBought", Sprite::MakeRounded("CellPicked", 34.0f),
                              kCentre, Vector2(0.0f), size + Vector2(16.0f), Vector4(1.0f));
    // The card is what a tap lands on; the cell's main button sits on the root above it.
    Image& card = Picture(root, "Card", Sprite::MakeRounded("Cell", 28.0f), kCentre, Vector2(0.0f),
                          size, kCard);
    card.SetRaycastTarget(true);
    Image& unBought = Picture(root, "UnBought", Sprite::MakeRounded("CellUnBought", 28.0f), kCentre,
                              Vector2(0.0f), size, Vector4(0.0f, 0.0f, 0.0f, 0.18f));
    Image& icon = Picture(root, "Icon", Sprite::MakeRect("Icon"), kTop, Vector2(0.0f, -14.0f),
                          Vector2(190.0f), Vector4(1.0f));
    GameObject& priceTag = GameObject::Create("PriceTag");
    Place(priceTag, root, kBottom, Vector2(0.0f, 10.0f), Vector2(200.0f, 70.0f));

    // An empty caption makes TextButton skip its own label, which leaves the face free for the
    // coin and the price. The video button below has the same place and size, so the two would
    // cover each other if both were active.
    GameObject& currency = TextButton(root, "BtnCurrency", "", kBottom, Vector2(0.0f, 10.0f),
                                      Vector2(200.0f, 70.0f), kGold, {});
    Picture(currency, "Coin", Sprite::MakeCircle("Coin"), Vector2(0.0f, 0.5f), Vector2(12.0f, 0.0f),
            Vector2(46.0f), Vector4(1.0f, 0.93f, 0.55f, 1.0f));
    Text& price = Label(currency, "TextCurrency", "0", Vector2(1.0f, 0.5f), Vector2(-14.0f, 0.0f),
                        46.0f, Vector2(130.0f, 70.0f));
    price.SetAlignment(TextAnchor::MiddleRight);

    GameObject& video = TextButton(root, "BtnVideo", "", kBottom, Vector2(0.0f, 10.0f),
                                   Vector2(200.0f, 70.0f), kBlue, {});
    GameObject& videoIcon = Label(video, "IcoBuyVideo", "AD", Vector2(0.0f, 0.5f),
                                  Vector2(12.0f, 0.0f), 36.0f, Vector2(60.0f, 70.0f))
                                .gameObject();
    // Beside the AD mark, never over it.
    Text& ads = Label(video, "TextNumberAds", "0 / 2", Vector2(1.0f, 0.5f), Vector2(-12.0f, 0.0f),
                      40.0f, Vector2(110.0f, 70.0f));
    ads.SetAlignment(TextAnchor::MiddleRight);

    // Made after the buy buttons so that the dimming lies over them and the icon. Picture and
    // Label turn off touch on what they make, so a tap on this overlay or on the IN USE badge goes
    // through to what is underneath.
    Image& locked = Picture(root, "Locked", Sprite::MakeRounded("CellLocked", 28.0f), kCentre,
                            Vector2(0.0f), size, kDim);
    Label(locked.gameObject(), "Text", "LOCKED", kCentre, Vector2(0.0f, 30.0f), 40.0f,
          Vector2(kCellWidth, 60.0f));
    Image& used = Picture(root, "Used", Sprite::MakeRounded("CellUsed", 20.0f), kTopRight,
                          Vector2(-6.0f, -6.0f), Vector2(110.0f, 46.0f), kGreen);
    Label(used.gameObject(), "Text", "IN USE", kCentre, Vector2(0.0f), 28.0f,
          Vector2(110.0f, 46.0f));

    cell.btnClick = &root.AddComponent<Button>();
    cell.imgIcon = &icon;
    cell.objClicked = &owned.gameObject();
    cell.objClickedNoBought = &notOwned.gameObject();
    cell.objUnBought = &unBought.gameObject();
    cell.objUsed = &used.gameObject();
    cell.objLocked = &locked.gameObject();
    cell.objPriceTag = &priceTag;
    cell.icoBuyVideo = &videoIcon;
    cell.textNumberAds = &ads;
    cell.btnCurrency = currency.GetComponent<Button>();
    cell.btnVideo = video.GetComponent<Button>();
    cell.textCurrency = &price;
    // Nothing is selected or on sale until the shop says so.
    for (GameObject* part : {&owned.gameObject(), &notOwned.gameObject(), &used.gameObject(),
                             &locked.gameObject(), &currency, &video}) {
        // The UnBought tint and the price tag are not in this list, so a new cell starts with both
        // active.
        part->SetActive(false);
    }
}

// Addresses of the InGameShopPopup fields that belong to one tab, which lets BuildTab fill a
// different set on each call. BuildTab writes through the pointers without a check, except for
// shadow, which may be null: the hat tab passes null there.
struct TabParts {
    Ref<RectTransform>* rect;
    Ref<Button>* button;
    Ref<ScrollRect>* view;
    Ref<RectTransform>* content;
    const Template** cell;
    Ref<Shadow>* shadow;
};

// Makes the tab button under `tabs` and its list under `lists`, then stores the results through
// `parts`. `name` gives the object names, such as "SkinTab" and "SkinList", while `index` sets
// just the horizontal place of the tab.
void BuildTab(InGameShopPopup& shop, GameObject& tabs, GameObject& lists, const char* name,
              const char* caption, int index, const char* cellPath, const TabParts& parts) {
    // Centres the row of four on the sheet: indexes 0 to 3 give -405, -135, 135 and 405. Tabs are
    // 250 wide and 270 apart, so 20 units stay between neighbours. A fifth tab would need a new
    // start and step.
    const float x = -405.0f + 270.0f * static_cast<float>(index);
    GameObject& tab = TextButton(tabs, std::string(name).append("Tab"), caption, kBottom,
                                 Vector2(x, 0.0f), Vector2(250.0f, 110.0f), kTab, {});
    *parts.rect = tab.GetComponent<RectTransform>();
    *parts.button = tab.GetComponent<Button>();
    tab.GetComponent<Image>()->SetSprite(shop.tabUnSelect);
    // Child 0 is the label TextButton makes for a caption, and Label puts a Shadow on it. This
    // relies on the caption not being empty and on the label staying the tab's first child.
    if (parts.shadow)
        *parts.shadow = tab.transform().GetChild(0)->gameObject().GetComponent<Shadow>();

    // One holder per tab: the selected tab's is brought to the front, over the others.
    GameObject& holder = UiKit::Panel(lists, std::string(name).append("List"), 0.0f);
    // Panel adds no Image when its alpha is 0, so the holder can be given its own opaque one here.
    Image& back = holder.AddComponent<Image>();
    back.SetSprite(Sprite::MakeRounded("ShopSheet", 40.0f));
    back.SetColor(kSheet);
    GameObject& viewObject = GameObject::Create("ScrollView");
    RectTransform& viewport = UiKit::Fill(viewObject, holder);
    // With stretched anchors the size is relative to the holder, so the viewport is 30 units
    // smaller each way: 1010 by 730 inside the 1040 by 760 lists area.
    viewport.SetSizeDelta(Vector2(-30.0f, -30.0f));
    // Clear, but it takes the touches between the cells, so the whole view drags.
    viewObject.AddComponent<Image>().SetColor(Vector4(0.0f));
    ScrollRect& view = viewObject.AddComponent<ScrollRect>();
    view.SetHorizontal(false);
    view.SetMovementType(ScrollRect::MovementType::Elastic);
    GameObject& content = GameObject::Create("Content");
    content.transform().SetParent(&viewObject.transform(), false);
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    // Stretched across the viewport's width and pinned to its top edge. With the pivot at the top
    // as well, added height extends downwards and the first row stays at the top. The height is 0
    // here, before there are any cells.
    contentRect.SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    contentRect.SetPivot(Vector2(0.5f, 1.0f));
    contentRect.SetSizeDelta(Vector2(0.0f));
    GridLayoutGroup& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = Vector2(kCellWidth, kCellHeight);
    grid.spacing = Vector2(24.0f, 26.0f);
    // Four cells of 230 and three gaps of 24 take 992 units of the 1010-unit viewport. A larger
    // cell, gap or count has to be checked against that width.
    grid.constraintCount = 4;
    grid.padding = 18.0f;
    view.SetContent(&contentRect);
    *parts.view = &view;
    *parts.content = &contentRect;
    *parts.cell = Resources::Load(cellPath);
}

void RegisterCells() {
    Resources::Register(ShopLayout::kSkinCell, &BuildCell<SkinItemUI>);
    Resources::Register(ShopLayout::kHatCell, &BuildCell<HatItemUI>);
    Resources::Register(ShopLayout::kPetCell, &BuildCell<PetItemUI>);
    Resources::Register(ShopLayout::kEmojiCell, &BuildCell<EmojiItemUI>);
}

}  // namespace

InGameShopPopup& BuildShop(GameObject& skinsPanel) {
    // Comes first because each BuildTab call loads its cell template by path.
    RegisterCells();
    GameObject& root = GameObject::Create("Shop");
    // The lists are made when the skins panel first shows it.
    UiKit::Fill(root, skinsPanel);
    InGameShopPopup& shop = root.AddComponent<InGameShopPopup>();
    shop.tabSelected = Sprite::MakeRounded("TabSelected", 40.0f);
    // Has to be set before the BuildTab calls, which put this sprite on each new tab.
    shop.tabUnSelect = Sprite::MakeRounded("TabUnSelect", 16.0f);
    shop.offsetYInTapBtn = 26.0f;
    shop.strengthShakeBtnTryMe = 14.0f;
    shop.colorShadowActive = Vector4(0.0f, 0.0f, 0.0f, 0.85f);
    shop.colorShadowDeActive = Vector4(0.0f, 0.0f, 0.0f, 0.15f);
    shop.animate = PopUpAnimate::SLIDEDOWN;

    // The upper half stays clear: the character wears the selection there.
    GameObject& window = GameObject::Create("Window");
    // What hangs under the window moves with it when the popup is animated: the sheet, the face,
    // the try-me button and the price.
    UiKit::Fill(window, root);
    shop.window = &window;
    GameObject& sheet = GameObject::Create("Sheet");
    // The sheet spans 200 to 1080 units above the window's bottom edge. Its 880 units are split
    // exactly between the lists, 760 at the bottom, and the tabs, 120 at the top, so a change to
    // one height affects the others.
    Place(sheet, window, kBottom, Vector2(0.0f, 200.0f), Vector2(1040.0f, 880.0f));
    GameObject& lists = GameObject::Create("Lists");
    Place(lists, sheet, kBottom, Vector2(0.0f), Vector2(1040.0f, 760.0f));
    GameObject& tabs = GameObject::Create("Tabs");
    Place(tabs, sheet, kTop, Vector2(0.0f), Vector2(1040.0f, 120.0f));
    // In the order of the fields: hat, skin, pet, emoji.
    BuildTab(shop, tabs, lists, "Skin", "SKINS", 0, ShopLayout::kSkinCell,
             {&shop.rectSkin, &shop.btnSkin, &shop.scvSkin, &shop.contentSkin, &shop.skinItemUI,
              &shop.shadowSkin});
    BuildTab(
        shop, tabs, lists, "Hat", "HATS", 1, ShopLayout::kHatCell,
        {&shop.rectHat, &shop.btnHat, &shop.scvHat, &shop.contentHat, &shop.hatItemUI, nullptr});
    BuildTab(shop, tabs, lists, "Pet", "PETS", 2, ShopLayout::kPetCell,
             {&shop.rectPet, &shop.btnPet, &shop.scvPet, &shop.contentPet, &shop.petItemUI,
              &shop.shadowPet});
    BuildTab(shop, tabs, lists, "Emoji", "EMOJIS", 3, ShopLayout::kEmojiCell,
             {&shop.rectEmoji, &shop.btnEmoji, &shop.scvEmoji, &shop.contentEmoji,
              &shop.emojiItemUI, &shop.shadowEmoji});

    // The emoji on show, as the character's face; laid out in screen units by EmojiFace.
    GameObject& faceLayer = GameObject::Create("FaceLayer");
    UiKit::Fill(faceLayer, window);
    EmojiFace& face = faceLayer.AddComponent<EmojiFace>();
    Image& facePicture = Picture(faceLayer, "Face", Sprite::MakeRect("Face"), kBottomLeft,
                                 Vector2(0.0f), Vector2(170.0f), Vector4(1.0f));
    // Place made the bottom-left corner the pivot; moving it to the middle makes the anchored
    // position name the picture's centre. At (300, 800) the 170-unit face would span 215 to 385
    // across and 715 to 885 up.
    facePicture.GetComponent<RectTransform>()->SetPivot(kCentre);
    facePicture.gameObject().SetActive(false);
    face.face = &facePicture;

    // Try me and the price of the selection, beside the character.
    GameObject& tryMe = TextButton(window, "TryMeButton", "", kBottomRight,
                                   Vector2(-40.0f, 1120.0f), Vector2(230.0f, 200.0f), kGreen, {});
    shop.btnTryMe = tryMe.GetComponent<Button>();
    Image& tryIcon = Picture(tryMe, "IconTryMe", Sprite::MakeCircle("TryMe"), kTop,
                             Vector2(0.0f, -14.0f), Vector2(90.0f), Vector4(1.0f));
    shop.iconTryMe = tryIcon.GetComponent<RectTransform>();
    Label(tryMe, "Text", "TRY ME", kBottom, Vector2(0.0f, 14.0f), 44.0f, Vector2(230.0f, 70.0f));
    GameObject& buyMe = GameObject::Create("BuyMe");
    Place(buyMe, window, kBottomLeft, Vector2(40.0f, 1120.0f), Vector2(300.0f, 110.0f));
    shop.iconCurrencyBtnBuyMe = &Picture(buyMe, "IconCurrency", Sprite::MakeCircle("Coin"),
                                         Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(80.0f), kGold)
                                     .gameObject();
    shop.iconVideoBtnBuyMe = &Label(buyMe, "IconVideo", "AD", Vector2(0.0f, 0.5f), Vector2(0.0f),
                                    52.0f, Vector2(90.0f, 90.0f))
                                  .gameObject();
    // The coin and the AD mark share the same spot, so the block starts with the coin alone.
    shop.iconVideoBtnBuyMe->SetActive(false);
    Text& current = Label(buyMe, "TextCurrent", "", Vector2(1.0f, 0.5f), Vector2(0.0f), 72.0f,
                          Vector2(200.0f, 110.0f));
    current.SetAlignment(TextAnchor::MiddleLeft);
    current.SetColor(kGold);
    shop.textCurrent = &current;

    // Outside the window, so it answers while the sheet slides; where the panel always had it,
    // between the banner (80 units on a 20:9 phone) and the sheet.
    GameObject& back = TextButton(skinsPanel, "BackButton", "BACK", kBottom, Vector2(0.0f, 84.0f),
                                  Vector2(440.0f, 110.0f), kGrey, {});
    if (Button* button = back.GetComponent<Button>()) button->SetFirstFocus(true);
    shop.btnClose = back.GetComponent<Button>();
    return shop;
}

}  // namespace hideout
