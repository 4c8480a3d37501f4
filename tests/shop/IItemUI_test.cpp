/*
 * Checks a single shop cell on its own: what it shows for an item in each state, and what it
 * reports when selected or tapped. Show builds a cell, binds it to an item and attaches listeners
 * that write every event they hear as text, so a test can compare order and arguments in one go.
 * Ownership and progress come from the in-memory store, which a test fills before calling Show.
 */
#include "shop/IItemUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopArena.h"
#include "shop/SkinItemUI.h"

namespace hideout::test {
namespace {

class ItemCellTest : public ShopArena {
protected:
    // The cell keeps the item's address, so the item must stay alive while the cell is used. The
    // listeners are attached after Setup and hear only what comes later.
    SkinItemUI& Show(SkinItem& item) {
        // Built whole before it wakes, as a copy of a template is.
        GameObject& root = GameObject::Create("Cell");
        root.SetActive(false);
        BuildCell<SkinItemUI>(root);
        root.SetActive(true);
        SkinItemUI& cell = *root.GetComponent<SkinItemUI>();
        item.Setup();
        cell.Setup(item, E_ITEM_CATEGORY::SKIN);
        cell.onEventUsed.AddListener([this](E_ITEM_CATEGORY c) {
            events.push_back("used:" + std::to_string(static_cast<int>(c)));
        });
        cell.onEventShowSuppItem.AddListener(
            [this](IItem& i) { events.push_back("supp:" + std::to_string(i.id)); });
        cell.onEventsBtnClick.AddListener([this](int id, E_ITEM_CATEGORY c) {
            events.push_back("tap:" + std::to_string(id) + "," +
                             std::to_string(static_cast<int>(c)));
        });
        cell.onEventBuyClick.AddListener(
            [this](IItem& i) { events.push_back("buy:" + std::to_string(i.id)); });
        return cell;
    }

    std::vector<std::string> events;
};

TEST_F(ItemCellTest, EachStateHasItsLooksPriceAndVideoProgress) {
    struct Case {
        const char* name;
        int price;
        E_ITEM_BUY type;
        int require;
        // 1 unlocks the item without giving it away, so a reward shows the price of 100 in spite
        // of the required level 5; 2 means bought.
        int mark;  // under the item key
        int watched;
        int numberAds;
        const char* looks;  // unbought locked used clicked clickedNoBought currency video
        const char* label;  // the price or the progress on show
    };
    // The looks read by position: "1000010" is unbought plus the currency button, "1100000"
    // unbought plus locked with no button to buy.
    const Case cases[] = {
        {"locked", 100, E_ITEM_BUY::CURRENCY, 5, 0, 0, 2, "1100000", ""},
        {"unlockable for coins", 30, E_ITEM_BUY::CURRENCY, 0, 0, 0, 2, "1000010", "30"},
        {"one of two videos", 0, E_ITEM_BUY::VIDEO, 0, 0, 1, 2, "1000001", "1 / 2"},
        {"no video of three", 0, E_ITEM_BUY::VIDEO, 0, 0, 0, 3, "1000001", "0 / 3"},
        {"unlocked by a reward", 100, E_ITEM_BUY::CURRENCY, 5, 1, 0, 2, "1000010", "100"},
        {"bought", 30, E_ITEM_BUY::CURRENCY, 0, 2, 0, 2, "0000000", ""},
    };
    // The store is not emptied between cases, so each one takes an id of its own.
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinItem item = MakeItem<SkinItem>(id++, c.price, c.type, c.require, c.numberAds);
        item.Setup();
        // A mark of 0 is not written, which leaves the key absent as for an item never touched.
        if (c.mark) PlayerPrefs::SetInt(item.itemKey(), c.mark);
        for (int i = 0; i < c.watched; ++i) item.SetSawNumberADS();
        SkinItemUI& cell = Show(item);
        EXPECT_EQ(cell._item, &item);
        EXPECT_EQ(Looks(cell), c.looks);
        // A price counts only while its button is on show, so text left in a hidden label reads as
        // empty.
        const std::string label =
            c.type == E_ITEM_BUY::VIDEO && c.mark != 2    ? cell.textNumberAds->text()
            : cell.btnCurrency->gameObject().activeSelf() ? cell.textCurrency->text()
                                                          : "";
        EXPECT_EQ(label, c.label);
    }
}

TEST_F(ItemCellTest, SelectingAnOwnedCellPutsItInUseThenReportsIt) {
    SkinItem owned = MakeItem<SkinItem>(3, 30);
    owned.Setup();
    owned.SetBought();
    SkinItemUI& cell = Show(owned);
    cell.CheckTypeBuy();  // a selection shows a buy button first ...
    cell.SetClickedUI();  // ... which the owned item hides again
    // The used mark stays off here: the cell stores the id and raises the event, and lighting the
    // mark is left to the listener.
    EXPECT_EQ(Looks(cell), "0001000");
    EXPECT_EQ(PlayerPrefs::GetInt("User_Data_UsedSkin", 0), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"used:0", "supp:3"}));
}

TEST_F(ItemCellTest, SelectingACellNotOwnedChangesNothingInTheStore) {
    SkinItem item = MakeItem<SkinItem>(2, 30);
    SkinItemUI& cell = Show(item);
    cell.SetClickedUI();
    EXPECT_EQ(Looks(cell), "1000110");
    EXPECT_FALSE(PlayerPrefs::HasKey("User_Data_UsedSkin"));
    EXPECT_EQ(events, std::vector<std::string>{"supp:2"});
    cell.DisableClickUI();
    EXPECT_EQ(Looks(cell), "1000010");
}

TEST_F(ItemCellTest, TapsBecomeEventsForTheShopAndNothingElse) {
    SkinItem item = MakeItem<SkinItem>(2, 30);
    SkinItemUI& cell = Show(item);
    cell.btnClick->onClick.Invoke();
    cell.btnCurrency->onClick.Invoke();
    cell.btnVideo->onClick.Invoke();
    // Both buttons raise the same buy event, which carries the item and not the way of paying.
    // Invoke reaches the video button although it is hidden for a coin item.
    EXPECT_EQ(events, (std::vector<std::string>{"tap:2,0", "buy:2", "buy:2"}));
    EXPECT_EQ(Looks(cell), "1000010");
}

}  // namespace
}  // namespace hideout::test
