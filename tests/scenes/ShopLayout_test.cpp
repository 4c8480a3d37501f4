/*
 * Opens real level scenes on an in-memory preference store and plays the shop by tapping where its
 * buttons are drawn. OpenLevel stores the level number and loads its scene; OpenShop then goes
 * through the start panel to the skins panel, after which Cell can reach the items. Results are
 * read from the stored preferences, the panel on show, and the figure, pet and face in the scene.
 * Purchases and the item in use are kept in the store, so they outlast a second OpenLevel within a
 * test.
 */
#include "scenes/ShopLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ai/PetController.h"
#include "economy/GlobalConfig.h"
#include "framework/ui/MessagePopup.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Ui.h"
#include "player/PlayerController.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"
#include "shop/EmojiFace.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

// The shop in the skins panel of a real level, played through taps where the canvas draws
// its buttons.
class LevelShopTest : public HeadlessFixture {
protected:
    // The members are already built when this body runs, so store.get() is valid here although
    // store is declared at the end.
    LevelShopTest() {
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
    }
    // Runs before the members are destroyed, so PlayerPrefs lets go of the store while it still
    // exists.
    ~LevelShopTest() override { PlayerPrefs::SetStore(nullptr); }

    // The level number is stored before the load, so the opening scene can find it, and the Step
    // gives that scene a frame before its GameManager is looked for. A failed ASSERT ends just
    // this helper; the test goes on.
    void OpenLevel(int level) {
        PlayerPrefs::SetInt("User_Data_CurrentLevel", level);
        LoadNow(GameManager::SceneIndexForLevel(level));
        Step();
        ASSERT_TRUE(GameManager::Instance);
    }
    // Taps the screen at the centre of the object's rectangle and does not call the button, so
    // layout, stacking and visibility count as they do for a finger.
    void TapOn(const GameObject& o) {
        ASSERT_TRUE(o.activeInHierarchy()) << o.name();
        Tap(o.GetComponent<RectTransform>()->ScreenRect().center());
    }
    void TapOn(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        TapOn(*o);
    }
    void OpenShop() {
        TapOn("Canvas/StartPanel/SkinsButton");
        StepSeconds(0.5);
        ASSERT_NE(InGameShopPopup::instance(), nullptr);
    }
    // Dereferences both the popup and the cell, so the shop must be open and id must lie within
    // the category's list.
    IItemUI& Cell(E_ITEM_CATEGORY category, int id) {
        return *InGameShopPopup::instance()->Cell(category, id);
    }
    // The body colour the player's figure is drawn with now.
    static Vector4 Worn() {
        // Reads just the first material of the first renderer, which is where the tests expect a
        // skin's look.body.
        PlayerController& player = *PlayerController::Instance;
        return player.skinnedMeshRenderers[0]->sharedMaterials()[0]->color;
    }
    static const SkinItem& Skin(int id) {
        return GlobalConfig::Instance()->skinItems[static_cast<size_t>(id)];
    }
    static std::string Panel() { return GameManager::Instance->ActivePanelName(); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

TEST_F(LevelShopTest, BuysASkinWithExactlyEnoughCoinsAndStartsTheNextRoundWearingIt) {
    OpenLevel(1);
    const int id = 1;
    ASSERT_EQ(Skin(id).type, E_ITEM_BUY::CURRENCY);
    // The balance equals the price, the smallest amount that can buy: a shop asking for more coins
    // than the price would fail here.
    PlayerPrefs::SetInt("Token", Skin(id).price);
    OpenShop();
    EXPECT_EQ(Panel(), "SkinsPanel");
    EXPECT_EQ(InGameShopPopup::instance()->listSkinUI.size(),
              GlobalConfig::Instance()->skinItems.size());

    TapOn(Cell(E_ITEM_CATEGORY::SKIN, id).btnClick->gameObject());
    EXPECT_EQ(Worn(), Skin(id).look.body) << "the selection is previewed on the player";
    TapOn(Cell(E_ITEM_CATEGORY::SKIN, id).btnCurrency->gameObject());
    StepSeconds(0.6);
    EXPECT_TRUE(Skin(id).IsBought());
    // The fallback is 10, so a 0 has to come from a stored balance and not from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 10), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedSkin", 0), id);
    EXPECT_TRUE(Cell(E_ITEM_CATEGORY::SKIN, id).objUsed->activeSelf());

    TapOn("Canvas/SkinsPanel/BackButton");
    EXPECT_EQ(Panel(), "StartPanel");
    TapOn("Canvas/StartPanel/HideButton");
    EXPECT_EQ(Panel(), "");
    EXPECT_EQ(Worn(), Skin(id).look.body);

    // And in the next scene too.
    OpenLevel(2);
    // The second scene sets up its player again, so the skin has to come from the stored choice.
    EXPECT_EQ(PlayerController::Instance->_currentId, id);
    EXPECT_EQ(Worn(), Skin(id).look.body);
}

TEST_F(LevelShopTest, OneCoinShortSaysSoAndAPreviewGoesBackToTheSkinInUseOnClose) {
    OpenLevel(1);
    const int id = 1;
    PlayerPrefs::SetInt("Token", Skin(id).price - 1);
    OpenShop();
    const int before = PlayerController::Instance->_currentId;
    TapOn(Cell(E_ITEM_CATEGORY::SKIN, id).btnClick->gameObject());
    TapOn(Cell(E_ITEM_CATEGORY::SKIN, id).btnCurrency->gameObject());
    StepSeconds(0.6);
    EXPECT_FALSE(Skin(id).IsBought());
    EXPECT_EQ(PlayerPrefs::GetInt("Token", 10), Skin(id).price - 1);
    ASSERT_NE(MessagePopup::instance(), nullptr);
    EXPECT_EQ(MessagePopup::instance()->message->text(), InGameShopPopup::kNotEnoughCoins);
    TapOn("Canvas/Popups/MessagePopup(Clone)/Window/Card/CloseButton");
    StepSeconds(0.4);

    TapOn("Canvas/SkinsPanel/BackButton");
    EXPECT_EQ(Panel(), "StartPanel");
    EXPECT_EQ(PlayerController::Instance->_currentId, before);
}

TEST_F(LevelShopTest, EveryTabListsItsCatalogueWithIconsAndTheListScrolls) {
    OpenLevel(1);
    OpenShop();
    InGameShopPopup& shop = *InGameShopPopup::instance();
    GlobalConfig& config = *GlobalConfig::Instance();
    EXPECT_EQ(shop.listHatUI.size(), config.hatItems.size());
    EXPECT_EQ(shop.listPetUI.size(), config.petItems.size());
    EXPECT_EQ(shop.listEmojiUI.size(), config.emojiItems.size());
    EXPECT_EQ(Cell(E_ITEM_CATEGORY::SKIN, 1).imgIcon->sprite().name, Skin(1).preview.name);

    TapOn(shop.btnPet->gameObject());
    EXPECT_EQ(shop._SKIN_TYPE, E_ITEM_CATEGORY::PET);
    TapOn(shop.btnSkin->gameObject());
    EXPECT_EQ(shop._SKIN_TYPE, E_ITEM_CATEGORY::SKIN);
    // Sixteen skins: more rows than the view shows.
    ScrollRect& skins = *shop.scvSkin;
    const Vector2 top = skins.normalizedPosition();
    const Rect view = skins.viewport()->ScreenRect();
    // Screen y grows upwards, so this drags from 20 pixels above the lower edge to 20 below the
    // upper one and pulls later rows into view.
    Drag(Vector2(view.center().x, view.yMin() + 20.0f),
         Vector2(view.center().x, view.yMax() - 20.0f), 20);
    StepSeconds(0.5);
    EXPECT_LT(skins.normalizedPosition().y, top.y) << "dragged towards the end of the list";
}

// Beside the character the selection gets one mark: nothing when owned, the AD mark when a
// video obtains or unlocks it, the coin and its price when it is for sale; and no tag, there
// or on a cell, reads 0.
TEST_F(LevelShopTest, TheSelectionShowsOneMarkBesideTheCharacterAndNothingCostsZero) {
    OpenLevel(6);
    OpenShop();
    InGameShopPopup& shop = *InGameShopPopup::instance();
    const struct {
        E_ITEM_CATEGORY category;
        Ref<Button>* tab;
        size_t count;
    } tabs[] = {{E_ITEM_CATEGORY::SKIN, &shop.btnSkin, shop.listSkinUI.size()},
                {E_ITEM_CATEGORY::HAT, &shop.btnHat, shop.listHatUI.size()},
                {E_ITEM_CATEGORY::PET, &shop.btnPet, shop.listPetUI.size()},
                {E_ITEM_CATEGORY::EMOJI, &shop.btnEmoji, shop.listEmojiUI.size()}};
    for (const auto& tab : tabs) {
        TapOn((*tab.tab)->gameObject());
        for (int id = 0; id < static_cast<int>(tab.count); ++id) {
            IItemUI& cell = Cell(tab.category, id);
            const IItem& item = *cell.item();
            SCOPED_TRACE(item.itemKey());
            // Invoked directly, not tapped, so cells scrolled out of view are covered too.
            cell.btnClick->onClick.Invoke();
            Step();
            const bool coin = shop.iconCurrencyBtnBuyMe->activeSelf();
            const bool ad = shop.iconVideoBtnBuyMe->activeSelf();
            const bool price = shop.textCurrent->gameObject().activeSelf();
            // Ownership is asked first and the lock second: an owned item shows no mark whatever
            // its type, and a locked coin item shows the AD mark without a price.
            if (item.IsBought()) {
                EXPECT_FALSE(coin || ad || price);
            } else if (item.IsLock() || item.IsBuyByVideo()) {
                EXPECT_TRUE(ad);
                EXPECT_FALSE(coin || price);
            } else {
                EXPECT_TRUE(coin && price);
                EXPECT_FALSE(ad);
                EXPECT_NE(shop.textCurrent->text(), "0");
            }
            if (cell.textCurrency->gameObject().activeInHierarchy()) {
                EXPECT_NE(cell.textCurrency->text(), "0");
            }
        }
    }
}

// The tabs' lists lie one over the other: the one in front hides the others whole, through
// its empty cells too.
TEST_F(LevelShopTest, TheListInFrontHidesTheOthersWhole) {
    OpenLevel(6);
    OpenShop();
    InGameShopPopup& shop = *InGameShopPopup::instance();
    TapOn(shop.btnPet->gameObject());
    const Transform& holder = *shop.scvPet->transform().parent();
    const Transform& lists = *holder.parent();
    // The last child is drawn over its siblings, so opening the tab must have moved its holder to
    // the end.
    EXPECT_EQ(lists.GetChild(lists.childCount() - 1), &holder);
    const Image& sheet = *holder.gameObject().GetComponent<Image>();
    // An alpha below 1 would let the lists behind show through where this one has no cells.
    EXPECT_EQ(sheet.color().a, 1.0f);
    const Rect front = holder.gameObject().GetComponent<RectTransform>()->ScreenRect();
    for (int i = 0; i < lists.childCount(); ++i) {
        const Rect behind =
            lists.GetChild(i)->gameObject().GetComponent<RectTransform>()->ScreenRect();
        // Equal rectangles matter as much as the order: a list reaching past the front one would
        // show at its edge.
        EXPECT_EQ(behind, front) << lists.GetChild(i)->gameObject().name();
    }
}

TEST_F(LevelShopTest, APetIsPreviewedBesideThePlayerAndSentAwayOnCloseUnlessOwned) {
    OpenLevel(1);
    OpenShop();
    InGameShopPopup& shop = *InGameShopPopup::instance();
    PetController& pet = *PetController::Instance();
    const auto shown = [&pet] { return pet.petModeling->gameObject().activeSelf(); };
    EXPECT_FALSE(shown()) << "no pet in use";
    // Opening the tab selects pet 0 when none is in use, which is enough to preview it without a
    // tap on a cell.
    TapOn(shop.btnPet->gameObject());
    EXPECT_TRUE(shown()) << "the first pet, previewed";
    TapOn("Canvas/SkinsPanel/BackButton");
    EXPECT_FALSE(shown());

    // Marked as bought directly, without paying. Tapping the cell of an owned pet then puts it in
    // use, so closing the shop keeps it.
    GlobalConfig::Instance()->petItems[0].SetBought();
    OpenShop();
    TapOn(Cell(E_ITEM_CATEGORY::PET, 0).btnClick->gameObject());
    TapOn("Canvas/SkinsPanel/BackButton");
    EXPECT_TRUE(shown()) << "owned and put in use: it follows";
}

// The shop shows the pet in use off beside the character, whichever way the level's start
// faces and however narrow it is there, and the pet goes back to following when it closes.
TEST_F(LevelShopTest, ThePetInUseStandsBesideThePlayerInTheShopAndFollowsAfter) {
    for (const int level : {1, 6}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        OpenLevel(level);
        GlobalConfig::Instance()->petItems[0].SetBought();
        GlobalConfig::Instance()->petItems[0].SetUsing();
        // Opened again so that the level starts with the pet already owned and in use.
        OpenLevel(level);
        OpenShop();
        StepSeconds(2.0);  // the camera's move to the character
        PetController& pet = *PetController::Instance();
        const Camera& camera = *Camera::main();
        // WorldToScreenPoint gives pixels in x and y and the distance from the camera in z, so a
        // smaller z is nearer to the viewer.
        const Vector3 at = camera.WorldToScreenPoint(pet.transform().position());
        const Vector3 player =
            camera.WorldToScreenPoint(PlayerController::Instance->transform().position());
        const float width = static_cast<float>(Screen::width());
        EXPECT_GT(at.x, 0.0f);
        EXPECT_LT(at.x, width);
        const float apart = std::abs(at.x - player.x);
        // On a screen 1000 pixels wide the pet must stand between 100 and 400 pixels from the
        // player, on either side since the distance is absolute.
        EXPECT_GT(apart, width * 0.1f) << "clear of the character";
        EXPECT_LT(apart, width * 0.4f) << "beside it";
        EXPECT_LT(at.z, player.z) << "in front of the character, not behind it";
        TapOn("Canvas/SkinsPanel/BackButton");
        // Following runs on the nav agent, so its being enabled is the sign that the shop has let
        // the pet go.
        EXPECT_TRUE(pet.meshAgent->isActiveAndEnabled()) << "back to following";
    }
}

TEST_F(LevelShopTest, AnEmojiIsWornAsTheFaceOverThePlayersHead) {
    OpenLevel(1);
    OpenShop();
    InGameShopPopup& shop = *InGameShopPopup::instance();
    ASSERT_TRUE(EmojiFace::Instance);
    Image& face = *EmojiFace::Instance->face;
    EXPECT_FALSE(face.gameObject().activeInHierarchy());
    TapOn(shop.btnEmoji->gameObject());
    TapOn(Cell(E_ITEM_CATEGORY::EMOJI, 2).btnClick->gameObject());
    StepSeconds(2.0);  // the camera's move to the character
    ASSERT_TRUE(face.gameObject().activeInHierarchy());
    EXPECT_EQ(face.sprite().name, GlobalConfig::Instance()->emojiItems[2].preview.name);
    // Over the head, which the camera shows in the upper half while the shop is open.
    const Vector3 head = Camera::main()->WorldToScreenPoint(EmojiFace::Instance->head->position());
    const Vector2 at = face.rectTransform()->ScreenRect().center();
    // The face is a canvas image and the head a point in the world, so both are compared in screen
    // pixels, with one pixel allowed for rounding.
    EXPECT_NEAR(at.x, head.x, 1.0f);
    EXPECT_NEAR(at.y, head.y, 1.0f);
    EXPECT_GT(at.y, Screen::height() * 0.5f);
    TapOn("Canvas/SkinsPanel/BackButton");
    EXPECT_FALSE(face.gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace hideout::test
