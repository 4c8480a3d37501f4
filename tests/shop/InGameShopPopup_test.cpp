/*
 * Drives the shop popup through its buttons' onClick events on a canvas built by hand, with no
 * level scene loaded. The ShopTest constructor creates the managers, registers the templates,
 * fills the popup's references and then activates it, so a test starts with the shop open. Buy
 * selects a cell and presses its buy button; for a video item the test then answers through
 * services.ads, which lets it delay, refuse or repeat the answer. Outcomes are read from the
 * catalogue items, the stored preferences, the cells and the message popup.
 */
#include "shop/InGameShopPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "ShopArena.h"
#include "economy/DataManager.h"
#include "economy/ScoreManager.h"
#include "economy/Settings.h"
#include "economy/USER_DATA.h"
#include "framework/ui/MessagePopup.h"
#include "platform/tween/Tweens.h"
#include "services/ads/RZAdsControll.h"
#include "services/analytics/AnalyticHelper.h"
#include "world/SoundBoard.h"

namespace hideout::test {
namespace {

// A shop with its four tabs, the parts of its buy-me area, a balance display, the ads and a
// message popup, over the arena's catalogue.
class ShopTest : public ShopArena {
protected:
    ShopTest() {
        // The queue is static and outlives a test, so it is emptied both before and after each
        // one.
        AnalyticHelper::queueData.clear();
        GameObject& data = GameObject::Create("DataManager");
        DataManager& manager = data.AddComponent<DataManager>();
        manager.userData = &data.AddComponent<UserData>();
        GameObject::Create("Ads").AddComponent<RZAdsControll>();
        GameObject& balance = GameObject::Create("Balance");
        // Cleared so that an instance left by an earlier test cannot stand in the way of the one
        // added next.
        ScoreManager::Instance = nullptr;
        balance.AddComponent<ScoreManager>().tokenText = &balance.AddComponent<Text>();
        config = &MakeCatalogue();

        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        GameObject& popups = GameObject::Create("Popups");
        popups.transform().SetParent(&canvas->transform(), false);
        popups.AddComponent<RectTransform>();
        // A bare message popup with just the text the tests read. It has no close button, so a
        // test removes it by destroying it.
        Resources::Register("Popups/MessagePopup", [](GameObject& root) {
            root.AddComponent<RectTransform>();
            GameObject& text = GameObject::Create("Text");
            text.transform().SetParent(&root.transform(), false);
            text.AddComponent<RectTransform>();
            root.AddComponent<MessagePopup>().message = &text.AddComponent<Text>();
        });
        // Must come before the Tab calls, which load these templates by path.
        Resources::Register("Test/Skin", &BuildCell<SkinItemUI>);
        Resources::Register("Test/Hat", &BuildCell<HatItemUI>);
        Resources::Register("Test/Pet", &BuildCell<PetItemUI>);
        Resources::Register("Test/Emoji", &BuildCell<EmojiItemUI>);

        GameObject& root = GameObject::Create("Shop");
        // Kept inactive while its references are filled, because components wake on activation and
        // the popup would otherwise find them null.
        root.SetActive(false);
        root.transform().SetParent(&canvas->transform(), false);
        root.AddComponent<RectTransform>();
        shop = &root.AddComponent<InGameShopPopup>();
        shop->offsetYInTapBtn = 30.0f;
        shop->tabSelected = Sprite::MakeRounded("TabSelected", 30.0f);
        shop->tabUnSelect = Sprite::MakeRect("TabUnSelect");
        Tab(shop->rectSkin, shop->btnSkin, shop->scvSkin, shop->contentSkin, shop->skinItemUI,
            "Test/Skin", 0);
        Tab(shop->rectHat, shop->btnHat, shop->scvHat, shop->contentHat, shop->hatItemUI,
            "Test/Hat", 1);
        Tab(shop->rectPet, shop->btnPet, shop->scvPet, shop->contentPet, shop->petItemUI,
            "Test/Pet", 2);
        Tab(shop->rectEmoji, shop->btnEmoji, shop->scvEmoji, shop->contentEmoji, shop->emojiItemUI,
            "Test/Emoji", 3);
        shop->textCurrent = &Part("TextCurrent").AddComponent<Text>();
        shop->iconCurrencyBtnBuyMe = &Part("IconCurrency");
        shop->iconVideoBtnBuyMe = &Part("IconVideo");
        shop->iconTryMe = Part("IconTryMe").GetComponent<RectTransform>();
        shop->btnTryMe = &Part("TryMe").AddComponent<Button>();
        root.SetActive(true);
        Step();
    }
    ~ShopTest() override { AnalyticHelper::queueData.clear(); }

    // Without a parent the part goes under the shop, so shop must be set before such a call.
    GameObject& Part(const char* name, GameObject* parent = nullptr) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(parent ? &parent->transform() : &shop->transform(), false);
        o.AddComponent<RectTransform>();
        return o;
    }
    // Takes the popup's own fields by reference and fills them. The index i sets just the place:
    // tabs 0 to 3 stand at x 0, 100, 200 and 300, all at y 10, the height of a lowered button.
    void Tab(Ref<RectTransform>& rect, Ref<Button>& button, Ref<ScrollRect>& view,
             Ref<RectTransform>& content, const Template*& cell, const char* cellPath, int i) {
        GameObject& tab = Part("Tab");
        rect = tab.GetComponent<RectTransform>();
        rect->SetAnchoredPosition(Vector2(100.0f * static_cast<float>(i), 10.0f));
        tab.AddComponent<Image>();
        button = &tab.AddComponent<Button>();
        // The view needs a holder of its own, because the shop brings a list forward by moving the
        // view's parent among its siblings.
        GameObject& holder = Part("List");
        GameObject& scroll = Part("View", &holder);
        view = &scroll.AddComponent<ScrollRect>();
        content = Part("Content", &scroll).GetComponent<RectTransform>();
        cell = Resources::Load(cellPath);
    }

    static int Balance() { return PlayerPrefs::GetInt("Token", 10); }
    static int Watched(const IItem& item) { return item.GetNumberSawADS(); }
    IItemUI& CellOf(E_ITEM_CATEGORY category, int id) { return *shop->Cell(category, id); }
    // The cell is tapped first so that its item is selected, then the button that fits the item's
    // type is pressed. A video item is not obtained by this alone: the count goes up when the test
    // calls FinishRewarded.
    void Buy(E_ITEM_CATEGORY category, int id) {
        IItemUI& cell = CellOf(category, id);
        cell.btnClick->onClick.Invoke();
        (cell.item()->type == E_ITEM_BUY::VIDEO ? cell.btnVideo : cell.btnCurrency)
            ->onClick.Invoke();
    }

    GlobalConfig* config = nullptr;
    GameObject* canvas = nullptr;
    InGameShopPopup* shop = nullptr;
};

TEST_F(ShopTest, OpensOnTheSkinTabWithTheSkinInUseSelectedAndEveryListFilled) {
    EXPECT_EQ(shop->listSkinUI.size(), 4u);
    EXPECT_EQ(shop->listHatUI.size(), 2u);
    EXPECT_EQ(shop->listPetUI.size(), 2u);
    EXPECT_EQ(shop->listEmojiUI.size(), 2u);
    EXPECT_EQ(shop->_SKIN_TYPE, E_ITEM_CATEGORY::SKIN);
    EXPECT_EQ(shop->_idClickedSkin, 0);
    // -1 means no selection: the hat tab has not been opened yet, and opening it picks hat 0.
    EXPECT_EQ(shop->_idClickedHat, -1);
    EXPECT_TRUE(CellOf(E_ITEM_CATEGORY::SKIN, 0).objClicked->activeSelf());
    EXPECT_TRUE(CellOf(E_ITEM_CATEGORY::SKIN, 0).objUsed->activeSelf());
    for (size_t i = 0; i < shop->listSkinUI.size(); ++i) {
        // Compares addresses, so a cell showing a copy of its item would fail.
        EXPECT_EQ(shop->listSkinUI[i]->_item, &config->skinItems[i]) << "cell i shows item i";
    }
}

TEST_F(ShopTest, PurchasesPayExactlyWhatTheyCostAndVideosCountToNumberAds) {
    struct Case {
        const char* name;
        E_ITEM_CATEGORY category;
        int id;
        int balance;
        // The video answers, in order (currency items: none).
        std::vector<bool> videos;
        bool owned;
        int balanceAfter;
        // watched counts the videos of this item, rewardAds those of the user over all items; a
        // declined video adds to neither.
        int watched;
        int rewardAds;
        bool message;
    };
    // Skin 1 costs 30: a balance of 30 ends at 0 with the skin owned, while 29 stays 29 and brings
    // the message. Hat 0 costs 20, since 25 leaves 5. Skin 2 wants two videos and leaves the 10
    // coins alone.
    const Case cases[] = {
        {"currency, exactly enough", E_ITEM_CATEGORY::SKIN, 1, 30, {}, true, 0, 0, 0, false},
        {"currency, one short", E_ITEM_CATEGORY::SKIN, 1, 29, {}, false, 29, 0, 0, true},
        {"pet, exactly enough", E_ITEM_CATEGORY::PET, 0, 50, {}, true, 0, 0, 0, false},
        {"hat from its cell", E_ITEM_CATEGORY::HAT, 0, 25, {}, true, 5, 0, 0, false},
        {"emoji", E_ITEM_CATEGORY::EMOJI, 1, 15, {}, true, 0, 0, 0, false},
        {"one video of two", E_ITEM_CATEGORY::SKIN, 2, 10, {true}, false, 10, 1, 1, false},
        {"two videos of two", E_ITEM_CATEGORY::SKIN, 2, 10, {true, true}, true, 10, 2, 2, false},
        {"declined video", E_ITEM_CATEGORY::SKIN, 2, 10, {false}, false, 10, 0, 0, false},
        {"declined then granted",
         E_ITEM_CATEGORY::PET,
         1,
         10,
         {false, true},
         false,
         10,
         1,
         1,
         false},
    };
    services.ads->rewardedReady = true;
    AudioManager& sound = MakeSoundBoard(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound.purchaseSound->Stop();
        // Wipes purchases, video counts and the items in use, so that no case depends on the one
        // before; skin 0 is then made owned again.
        store->DeleteAll();
        PlayerPrefs::SetInt("Token", c.balance);
        config->skinItems[0].SetBought();
        IItem& item = *CellOf(c.category, c.id).item();
        const int usedBefore = item.GetIDUsing();
        if (c.videos.empty()) {
            Buy(c.category, c.id);
        } else {
            // Each video is answered before the next press, since a pending one blocks another
            // request.
            for (const bool granted : c.videos) {
                Buy(c.category, c.id);
                services.ads->FinishRewarded(granted);
            }
        }
        StepSeconds(0.6);
        EXPECT_EQ(item.IsBought(), c.owned);
        EXPECT_EQ(sound.purchaseSound->isPlaying(), c.owned) << "a purchase is heard";
        // A purchase also puts the item in use; otherwise the id read before the case must still
        // stand.
        EXPECT_EQ(item.GetIDUsing(), c.owned ? c.id : usedBefore);
        EXPECT_EQ(Balance(), c.balanceAfter);
        EXPECT_EQ(Watched(item), c.watched);
        EXPECT_EQ(DataManager::Instance()->userData->NumberRewardAds(), c.rewardAds);
        EXPECT_EQ(MessagePopup::instance() != nullptr, c.message);
        if (MessagePopup* popup = MessagePopup::instance()) {
            EXPECT_EQ(popup->message->text(), InGameShopPopup::kNotEnoughCoins);
            // Removed so that it is not taken for a message of the next case; the Step at the end
            // of the loop completes the destruction.
            Object::Destroy(popup->gameObject());
        }
        IItemUI& cell = CellOf(c.category, c.id);
        EXPECT_EQ(
            cell.btnCurrency->gameObject().activeSelf() || cell.btnVideo->gameObject().activeSelf(),
            !c.owned);
        if (item.type == E_ITEM_BUY::VIDEO && !c.owned) {
            // Reads "1 / 2" after one granted video and "0 / 2" after a declined one.
            EXPECT_EQ(cell.textNumberAds->text(), std::to_string(c.watched) + " / 2");
        }
        Step();
    }
}

TEST_F(ShopTest, ADoubleTapOrALateVideoBuysOnceAndPaysOnce) {
    PlayerPrefs::SetInt("Token", 70);
    IItemUI& cell = CellOf(E_ITEM_CATEGORY::SKIN, 1);
    cell.btnCurrency->gameObject().SetActive(true);
    cell.btnCurrency->onClick.Invoke();
    cell.btnCurrency->onClick.Invoke();
    StepSeconds(0.2);  // the balance still counting down on its label
    cell.btnCurrency->onClick.Invoke();
    StepSeconds(0.6);
    EXPECT_TRUE(config->skinItems[1].IsBought());
    // Skin 1 costs 30, so 70 becomes 40; paying twice would leave 10.
    EXPECT_EQ(Balance(), 40);

    // A second tap while a video plays asks for no second one; its answer, arriving after
    // the shop has closed and the selection has moved on, counts for its own item once.
    services.ads->rewardedReady = true;
    IItemUI& video = CellOf(E_ITEM_CATEGORY::PET, 1);
    shop->OnPetButtonCliecked();
    video.btnVideo->onClick.Invoke();
    video.btnVideo->onClick.Invoke();
    EXPECT_TRUE(shop->isVideoPending());
    // Moves the selection to pet 0 while the video of pet 1 is pending, so an answer credited to
    // the current selection would show up on the wrong pet.
    shop->CheckClickedItem(0, E_ITEM_CATEGORY::PET);
    shop->gameObject().SetActive(false);
    services.ads->FinishRewarded(true);
    // The same answer a second time: no video is pending any more, so it must count for nothing.
    services.ads->FinishRewarded(true);
    EXPECT_EQ(Watched(config->petItems[1]), 1);
    EXPECT_EQ(Watched(config->petItems[0]), 0);
    EXPECT_FALSE(config->petItems[0].IsBought());
    EXPECT_EQ(DataManager::Instance()->userData->NumberRewardAds(), 1);
    EXPECT_FALSE(shop->isVideoPending());
}

TEST_F(ShopTest, TryMeFillsTheTrialSlotOfTheTabAndAPurchaseEmptiesThemAll) {
    shop->CheckClickedItem(3, E_ITEM_CATEGORY::SKIN);
    shop->btnTryMe->onClick.Invoke();
    EXPECT_EQ(config->_idSkinItemTrial, 3);
    ASSERT_FALSE(AnalyticHelper::queueData.empty());
    const QueuedAnalyticsEvent& event = AnalyticHelper::queueData.back();
    EXPECT_EQ(event.name, "rad_shop_try_request");
    ASSERT_EQ(event.params.size(), 1u);
    EXPECT_EQ(event.params[0].name, "level");

    shop->OnHatButtonCliecked();
    shop->CheckClickedItem(1, E_ITEM_CATEGORY::HAT);
    shop->btnTryMe->onClick.Invoke();
    EXPECT_EQ(config->_idHatItemTrial, 1);
    EXPECT_EQ(config->_idSkinItemTrial, 3);

    PlayerPrefs::SetInt("Token", 100);
    Buy(E_ITEM_CATEGORY::EMOJI, 0);
    // The item bought was an emoji, which had no trial, yet the skin and hat slots must be emptied
    // too.
    for (int slot : {config->_idSkinItemTrial, config->_idHatItemTrial, config->_idPetItemTrial,
                     config->_idSEmojiItemTrial}) {
        EXPECT_EQ(slot, -1);
    }
}

// An item for sale shakes its try-me icon to draw the eye, unless the player asked for less
// motion.
TEST_F(ShopTest, TheTryMeShakeStaysStillWithReducedMotion) {
    const std::string shake(USER_DATA::IdDGTryMeSkinShop);
    shop->CheckClickedItem(3, E_ITEM_CATEGORY::SKIN);
    EXPECT_TRUE(Tweens::IsTweening(shake));
    Tweens::Kill(shake);
    settings::SetReducedMotion(true);
    shop->CheckClickedItem(4, E_ITEM_CATEGORY::SKIN);
    EXPECT_FALSE(Tweens::IsTweening(shake));
    settings::SetReducedMotion(false);
}

TEST_F(ShopTest, TabsRaiseTheirButtonBringTheirListForwardAndKeepTheirSelection) {
    const auto sprite = [](const Ref<Button>& b) {
        return b->GetComponent<Image>()->sprite().name;
    };
    EXPECT_EQ(sprite(shop->btnSkin), "TabSelected");
    StepSeconds(0.3);
    // The lowered height of 10 plus offsetYInTapBtn, 30, once the rise has ended.
    EXPECT_FLOAT_EQ(shop->rectSkin->anchoredPosition().y, 40.0f);

    shop->btnHat->onClick.Invoke();
    EXPECT_EQ(shop->_SKIN_TYPE, E_ITEM_CATEGORY::HAT);
    EXPECT_EQ(sprite(shop->btnHat), "TabSelected");
    EXPECT_EQ(sprite(shop->btnSkin), "TabUnSelect");
    EXPECT_FLOAT_EQ(shop->rectSkin->anchoredPosition().y, 10.0f) << "lowered at once";
    const Transform& holder = *shop->scvHat->transform().parent();
    // The last child is drawn over its siblings, so the hat list now lies in front of the other
    // three.
    EXPECT_EQ(holder.GetSiblingIndex(), shop->transform().childCount() - 1);
    // No hat in use: the first selection is hat 0.
    EXPECT_EQ(shop->_idClickedHat, 0);

    // Quick taps leave every button where it belongs.
    shop->btnPet->onClick.Invoke();
    Step();
    shop->btnEmoji->onClick.Invoke();
    // Pressed with no Step since the emoji button, so the rises begun for pet and emoji must be
    // cancelled: one left running would end at 40, not 10.
    shop->btnSkin->onClick.Invoke();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(shop->rectSkin->anchoredPosition().y, 40.0f);
    for (const Ref<RectTransform>* rect : {&shop->rectHat, &shop->rectPet, &shop->rectEmoji}) {
        EXPECT_FLOAT_EQ((*rect)->anchoredPosition().y, 10.0f);
    }

    // The active tab's button does nothing; the selection of a tab outlives a switch.
    shop->CheckClickedItem(2, E_ITEM_CATEGORY::SKIN);
    shop->btnSkin->onClick.Invoke();
    shop->btnHat->onClick.Invoke();
    shop->btnSkin->onClick.Invoke();
    // Hat 0 was picked because its tab had no selection yet; the skin tab had skin 2, which must
    // come back instead of skin 0, the one in use.
    EXPECT_EQ(shop->_idClickedSkin, 2);
    EXPECT_TRUE(CellOf(E_ITEM_CATEGORY::SKIN, 2).objClickedNoBought->activeSelf());
}

TEST_F(ShopTest, TappingAnOwnedCellPutsItInUseAndMovesTheMark) {
    config->hatItems[1].SetBought();
    shop->OnHatButtonCliecked();
    CellOf(E_ITEM_CATEGORY::HAT, 1).btnClick->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedHat", -1), 1);
    EXPECT_TRUE(CellOf(E_ITEM_CATEGORY::HAT, 1).objUsed->activeSelf());
    config->hatItems[0].SetBought();
    // Both hats are owned now, so the tap pays nothing and just changes which one is in use; the
    // mark must leave hat 1.
    CellOf(E_ITEM_CATEGORY::HAT, 0).btnClick->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedHat", -1), 0);
    EXPECT_TRUE(CellOf(E_ITEM_CATEGORY::HAT, 0).objUsed->activeSelf());
    EXPECT_FALSE(CellOf(E_ITEM_CATEGORY::HAT, 1).objUsed->activeSelf());
    EXPECT_FALSE(shop->textCurrent->gameObject().activeSelf()) << "nothing to pay for";
}

}  // namespace
}  // namespace hideout::test
