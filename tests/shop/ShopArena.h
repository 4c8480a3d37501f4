#pragma once

#include <memory>
#include <string>

#include "economy/GlobalConfig.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Ui.h"
#include "shop/IItemUI.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {

/// A small catalogue in an in-memory store, and cells built with every named part, for the
/// shop's tests.
class ShopArena : public HeadlessFixture {
protected:
    ShopArena() { PlayerPrefs::SetStore(store.get()); }
    ~ShopArena() override { PlayerPrefs::SetStore(nullptr); }

    template <class Item>
    static Item MakeItem(int id, int price, E_ITEM_BUY type = E_ITEM_BUY::CURRENCY, int require = 0,
                         int numberAds = 2) {
        Item item;
        item.id = id;
        item.price = price;
        item.type = type;
        item.require = require;
        item.numberAds = numberAds;
        return item;
    }

    /// Skins: 0 free (always owned), 1 for 30 coins, 2 for two videos, 3 for 100 coins from
    /// level 5. Hats: 0 for 20 coins, 1 for two videos. Pets: 0 for 50 coins, 1 for two
    /// videos. Emojis: 0 for 10 coins, 1 for 15.
    GlobalConfig& MakeCatalogue() {
        GameObject& object = GameObject::Create("GlobalConfig");
        object.SetActive(false);
        GlobalConfig& config = object.AddComponent<GlobalConfig>();
        const auto video = E_ITEM_BUY::VIDEO;
        const auto coins = E_ITEM_BUY::CURRENCY;
        config.skinItems = {MakeItem<SkinItem>(0, 0), MakeItem<SkinItem>(1, 30),
                            MakeItem<SkinItem>(2, 0, video), MakeItem<SkinItem>(3, 100, coins, 5)};
        config.hatItems = {MakeItem<HatItem>(0, 20), MakeItem<HatItem>(1, 0, video)};
        config.petItems = {MakeItem<PetItem>(0, 50), MakeItem<PetItem>(1, 0, video)};
        config.emojiItems = {MakeItem<EmojiItem>(0, 10), MakeItem<EmojiItem>(1, 15)};
        for (auto& item : config.hatItems) item.category = E_ITEM_CATEGORY::HAT;
        for (auto& item : config.petItems) item.category = E_ITEM_CATEGORY::PET;
        for (auto& item : config.emojiItems) item.category = E_ITEM_CATEGORY::EMOJI;
        object.SetActive(true);
        return config;
    }

    /// A cell of kind `Cell` with every part the cell names, the buy buttons hidden as the
    /// templates have them.
    static GameObject& CellPart(GameObject& root, const char* name) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&root.transform(), false);
        o.AddComponent<RectTransform>();
        return o;
    }
    template <class Cell>
    static void BuildCell(GameObject& root) {
        root.AddComponent<RectTransform>();
        Cell& cell = root.AddComponent<Cell>();
        const auto part = [&root](const char* name) -> GameObject& { return CellPart(root, name); };
        cell.imgIcon = &CellPart(root, "Icon").AddComponent<Image>();
        cell.objClicked = &part("Clicked");
        cell.objClickedNoBought = &part("ClickedNoBought");
        cell.objUnBought = &part("UnBought");
        cell.objUsed = &part("Used");
        cell.objLocked = &part("Locked");
        cell.textNumberAds = &CellPart(root, "NumberAds").AddComponent<Text>();
        cell.textCurrency = &CellPart(root, "Currency").AddComponent<Text>();
        cell.btnClick = &root.AddComponent<Button>();
        cell.btnVideo = &CellPart(root, "BtnVideo").AddComponent<Button>();
        cell.btnCurrency = &CellPart(root, "BtnCurrency").AddComponent<Button>();
        for (GameObject* o : {cell.objClicked.Get(), cell.objClickedNoBought.Get(),
                              &cell.btnVideo->gameObject(), &cell.btnCurrency->gameObject()}) {
            o->SetActive(false);
        }
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

/// Which of a cell's parts are on show, as one string: "unbought locked used clicked
/// clickedNoBought currency video", each 1 or 0.
inline std::string Looks(const IItemUI& cell) {
    std::string out;
    for (const GameObject* o : {cell.objUnBought.Get(), cell.objLocked.Get(), cell.objUsed.Get(),
                                cell.objClicked.Get(), cell.objClickedNoBought.Get(),
                                &cell.btnCurrency->gameObject(), &cell.btnVideo->gameObject()}) {
        out += o->activeSelf() ? '1' : '0';
    }
    return out;
}

}  // namespace hideout::test
