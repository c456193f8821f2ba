/*
 * Runs the trader's buy and sell tabs and their popup against a small item registry, a manual
 * clock and queued random numbers, so stock, prices and timers come out the same on each run. A
 * test first writes stock, refresh times, coins and story state into the shared game data, then
 * calls Build, which makes the shop from that data and displays it. From there it opens a slot,
 * works the popup and compares coins, inventory and stored stock. Data written after Build reaches
 * only code that reads it later, so the order of setup matters.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Camp/Shop/ShopItem.h"
#include "game/Camp/Shop/ShopPanel.h"
#include "game/Camp/Shop/ShopPopup.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/ShopTemplates.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/RefreshPanel.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/TimeVariable.h"
#include "../Loot/LootFixture.h"

namespace {

using game::ShopItem;
using game::ShopPopup;

// The trader on a small registry: an item of each rollable rarity, the
// first key's price of 5 ore and 2 coal.
class ShopTest : public economy_test::EconomyWorld {
protected:
    // Items have to exist before LoadAllItems runs, and LootManager needs its coin object before a
    // shop is built. The values set here give the prices the tests expect: ore at 10 is bought for
    // 14 and coal at 7 for 9.
    ShopTest() {
        auto& r = engine::AssetRegistry::Get();
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::SetSource(clock);
        coin->coinItem = Item("coin", Rarity::Common, Attr::ShopExclude);
        ore = Item("ore");
        ore->itemValue = 10;
        coal = Item("coal");
        coal->itemValue = 7;
        ingot = Item("ingot", Rarity::Rare);
        ingot->itemValue = 20;
        ingot->shopCountMultiplier = 1.5f;
        gem = Item("gem", Rarity::Epic);
        star = Item("star", Rarity::Legendary);
        rubble = Item("rubble", Rarity::Junk);
        game::LootManager::LoadAllItems();
        auto* loot = engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        loot->coinObject = coin;
        gameData = r.Create<game::GameData>("GameData");
        gameData->playerInventory = inventory;
        finished = r.Create<game::BoolVariable>("Finished");
        gameData->storyStates.hasFinishedBlacksmith = finished;
        gameData->buyShopData = r.Create<game::ShopDataScriptableObject>("Buy");
        gameData->sellShopData = r.Create<game::ShopDataScriptableObject>("Sell");
        key = r.Create<game::UnlockableSO>("Unlock Key");
        key->UnlockCosts = {{25, {game::UnlockInput(ore, 5), game::UnlockInput(coal, 2)}}};
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The event is static and outlives a fixture, so subscribers left by an earlier test would
        // otherwise still be called.
        ShopPopup::OnShopUsedStatic.Clear();
    }
    // The clock source is global too, and without the reset the manual clock would stay in force
    // for whichever test runs next.
    ~ShopTest() override { engine::Clock::Reset(); }
    // Call this once the test's data is in place. The popup that holds the tabs sits two parents
    // above the buy panel, and the 0.6 seconds let it finish opening before slots are clicked.
    void Build() {
        shop = game::ShopTemplates::BuildShop(canvas->transform(), gameData, rubble, key);
        shop.buy->transform()->parent()->parent()->GetComponent<game::Popup>()->Display();
        StepSeconds(0.6f);
    }
    // The lookup is bounds checked, so a tab with too few slots throws instead of reading past the
    // end.
    ShopItem* Slot(game::ShopPanel* tab, size_t i) { return tab->items.at(i).Get(); }
    void Open(ShopItem* slot) {
        slot->itemFrame->OnClicked();
        StepSeconds(0.6f);
    }

    // Kept so tests can place refresh times relative to Now(), such as 600 seconds ahead.
    std::shared_ptr<engine::ManualClock> clock;
    game::ItemScriptableObject *ore = nullptr, *coal = nullptr, *ingot = nullptr, *gem = nullptr, *star = nullptr,
                               *rubble = nullptr;
    game::GameData* gameData = nullptr;
    game::BoolVariable* finished = nullptr;
    game::UnlockableSO* key = nullptr;
    engine::Canvas* canvas = nullptr;
    game::ShopTemplates::Shop shop;
};

TEST_F(ShopTest, BeforeTheTutorialTheBuyTabSellsTheFirstKeysPrice) {
    Build();
    // A reference into the stored data, not a copy, so it shows what building the shop wrote
    // there.
    auto& buy = gameData->buyShopData->Value.itemSelection;
    ASSERT_EQ(buy.size(), 6u);
    EXPECT_EQ(buy[0], game::ShopItemData("ore", 5));
    EXPECT_EQ(buy[1], game::ShopItemData("coal", 2));
    // The key's price has two inputs and the tab six slots, so slots 2 to 5 have nothing to sell.
    // The sell tab has no stock at all at this stage.
    for (size_t i = 2; i < 6; ++i) EXPECT_TRUE(Slot(shop.buy, i)->soldOutBanner->activeSelf());
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(Slot(shop.sell, i)->soldOutBanner->activeSelf());
    EXPECT_EQ(Slot(shop.buy, 0)->coinCount->text, "14");
    EXPECT_EQ(Slot(shop.buy, 1)->coinCount->text, "9");
    EXPECT_EQ(Slot(shop.buy, 3)->coinCount->text, "-");
    EXPECT_EQ(Slot(shop.buy, 3)->itemFrame->itemIcon->color, engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(Slot(shop.buy, 3)->itemFrame->Clickable);
}

TEST_F(ShopTest, RolledStockFollowsTheSlotsRarityAndTheItemsMultiplier) {
    finished->value = true;
    // Slot 3 is Rare..Rare: the rarity, the candidate (the only one), then
    // the base count of 25..49.
    for (const char* id : {"ore", "coal", "ingot", "gem", "star"}) inventory->InventoryDictionary[id] = {0, false};
    // Each slot takes three numbers in turn: rarity, candidate index, base count. These nine serve
    // slots 0 to 2 and the next three serve slot 3. Slots 4 and 5 have no numbers queued here,
    // which is why the loop at the end checks them by range and not by exact item.
    random().PushInts({1, 0, 100, 1, 0, 100, 1, 0, 50});  // slots 0-2: Common, first candidate, 100
    random().PushInts({2, 0, 25});
    // With the refresh time ten minutes ahead, the roll expected below cannot come from a timer
    // that has run out.
    gameData->buyShopData->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(600));
    Build();
    auto& buy = gameData->buyShopData->Value.itemSelection;
    ASSERT_EQ(buy.size(), 6u);
    EXPECT_EQ(buy[3], game::ShopItemData("ingot", 38));  // ceil(1.5 x 25)
    // Both rarity bounds are inclusive, so a slot whose minimum and maximum are equal accepts just
    // that rarity.
    for (size_t i = 0; i < 6; ++i) {
        auto* item = game::LootManager::GetItemScriptableObject(buy[i].itemId);
        ASSERT_NE(item, nullptr);
        EXPECT_GE(item->itemRarity, Slot(shop.buy, i)->rarityMin);
        EXPECT_LE(item->itemRarity, Slot(shop.buy, i)->rarityMax);
        EXPECT_GT(buy[i].itemCount, 0);
    }
}

TEST_F(ShopTest, ASavedStockThatNoLongerFitsShowsSoldOut) {
    // Two entries for six slots, the second with an id that is not registered. The valid entry is
    // kept as saved, the unknown one becomes rubble with a count of 0, and the list is filled up
    // to six.
    gameData->buyShopData->Value.itemSelection = {{"ore", 4}, {"no_such_item", 9}};
    gameData->buyShopData->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(600));
    Build();
    auto& buy = gameData->buyShopData->Value.itemSelection;
    ASSERT_EQ(buy.size(), 6u);
    EXPECT_EQ(buy[0], game::ShopItemData("ore", 4));
    EXPECT_EQ(buy[1], game::ShopItemData("rubble", 0));
    EXPECT_TRUE(Slot(shop.buy, 1)->soldOutBanner->activeSelf());
    EXPECT_TRUE(Slot(shop.buy, 5)->soldOutBanner->activeSelf());
    EXPECT_TRUE(log().Contains("did not match the shop"));
}

TEST_F(ShopTest, TheCountStaysWithinStockAndTypedNumbersAreRead) {
    // Stock is the limit under test: 20 coal at 9 cost 180, well within the 1000 coins.
    gameData->buyShopData->Value.itemSelection = {{"ore", 1}, {"coal", 20}};
    gameData->buyShopData->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(600));
    coins->value = 1000;
    Build();
    ShopPopup* popup = shop.popup;
    Open(Slot(shop.buy, 0));
    EXPECT_EQ(popup->minCount, 0);
    EXPECT_EQ(popup->itemCount, 1);
    EXPECT_TRUE(popup->acceptButton->interactable);
    // Stepping down can reach 0, which leaves nothing to accept, so the button goes dead and the
    // inline text is emptied.
    popup->AdjustCount(-1);
    EXPECT_EQ(popup->itemCount, 0);
    EXPECT_FALSE(popup->acceptButton->interactable);
    EXPECT_EQ(popup->inlineText->text, "");
    // Opened over the first slot without closing the popup, so the limits must be taken afresh
    // from the coal slot.
    Open(Slot(shop.buy, 1));
    struct Case {
        const char* typed;
        int count;
    } cases[] = {{"0", 1}, {"-3", 1}, {"abc", 1}, {"", 1}, {"7", 7}, {"999", 20}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        popup->inputField->SetTextWithoutNotify(c.typed);
        // The content type is not set back, so the cases after this one also run with the field
        // accepting free text.
        if (std::string(c.typed) == "abc") {
            // The field refuses letters as they are typed: force the text.
            popup->inputField->contentType = engine::InputField::ContentType::Standard;
            popup->inputField->SetTextWithoutNotify(c.typed);
        }
        popup->InputFieldSetCount();
        EXPECT_EQ(popup->itemCount, c.count);
        // The accepted count is written back into the field with the caret behind it: 999 becomes
        // 20 and the caret stands at 2.
        EXPECT_EQ(popup->inputField->text(), std::to_string(c.count));
        EXPECT_EQ(popup->inputField->caretPosition(), static_cast<int>(std::to_string(c.count).size()));
    }
}

TEST_F(ShopTest, ATradeHappensOnceAndSellingBackWhatWasBoughtTellsTheStoryOnce) {
    auto* dialogue = engine::AssetRegistry::Get().Create<game::DialogueSO>("Resell");
    gameData->buyShopData->Value.itemSelection = {{"ore", 10}};
    gameData->sellShopData->Value.itemSelection = {{"ore", 10}, {"coal", 10}};
    // Both refresh times lie ahead, so neither tab replaces the stock given here.
    for (auto* d : {gameData->buyShopData, gameData->sellShopData})
        d->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(600));
    coins->value = 100;
    Build();
    // The popup exists only after Build, so the dialogue is assigned here and not with the other
    // data.
    shop.popup->resellDialogue = dialogue;
    int trades = 0;
    auto t = ShopPopup::OnShopUsedStatic.Subscribe([&] { ++trades; });
    Open(Slot(shop.buy, 0));
    shop.popup->AdjustCount(2);  // 3 ore at 14
    shop.popup->acceptButton->Press();
    shop.popup->Accept();  // a second accept in the same frame
    // 3 ore at 14 cost 42 and leave 58. Had the second accept counted, coins, inventory, stock and
    // the trade count would all have moved again.
    EXPECT_EQ(coins->value, 100 - 42);
    EXPECT_EQ(inventory->CountOf("ore"), 3);
    EXPECT_EQ(gameData->buyShopData->Value.itemSelection[0].itemCount, 7);
    EXPECT_EQ(trades, 1);
    StepSeconds(0.6f);
    // Coal is handed over directly and never bought, so the last sale is an ordinary one: 58 + 15
    // + 10 leaves 83 coins.
    inventory->InventoryDictionary["coal"] = {5, false};
    Open(Slot(shop.sell, 0));
    shop.popup->acceptButton->Press();  // sells 1 ore at 15, just bought
    EXPECT_EQ(coins->value, 100 - 42 + 15);
    EXPECT_TRUE(dialogue->hasViewed);
    // The sale that shows the dialogue also clears the remembered purchase.
    EXPECT_EQ(shop.popup->lastBought, nullptr);
    EXPECT_EQ(trades, 2);
    StepSeconds(0.6f);
    Open(Slot(shop.sell, 1));
    shop.popup->acceptButton->Press();
    EXPECT_EQ(inventory->CountOf("coal"), 4);
    EXPECT_EQ(coins->value, 100 - 42 + 15 + 10);
}

TEST_F(ShopTest, ARestockWhileThePopupIsOpenClosesIt) {
    finished->value = true;
    gameData->buyShopData->Value.itemSelection = {{"ore", 10}};
    gameData->buyShopData->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(600));
    coins->value = 5000;
    Build();
    Open(Slot(shop.buy, 0));
    ASSERT_TRUE(shop.popup->popup->IsDisplaying());
    // The paid refresh takes 2000 of the 5000 coins and replaces the stock the open popup was
    // showing. The popup needs the following 0.6 seconds to finish closing.
    shop.buy->refreshPanel->PayToRefresh();
    EXPECT_EQ(coins->value, 3000);
    StepSeconds(0.6f);
    EXPECT_FALSE(shop.popup->popup->IsDisplaying());
    EXPECT_EQ(gameData->buyShopData->Value.itemSelection.size(), 6u);
}

}  // namespace
