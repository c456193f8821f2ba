/*
 * Checks the counts and events of the inventory, item values, loot counts and the coin total. Both
 * fixtures write the events they receive into one list of strings, so a single comparison covers
 * which events came, with what values and in what order. The tallies of the current run are static
 * and outlive a test's world, so the tests that touch them reset them by hand.
 */
#include <gtest/gtest.h>

#include "game/Loot/Loot.h"
#include "game/Managers/LootManager.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinDisplay.h"
#include "LootFixture.h"

namespace {

using engine::LogLevel;
using game::ShopTypes;

class InventoryTest : public economy_test::EconomyWorld {
protected:
    InventoryTest() {
        ore = Item("ore");
        subs += inventory->OnAddItem.Subscribe([this](game::ItemScriptableObject* item, int n) {
            events.push_back("add " + item->itemId + " " + std::to_string(n));
        });
        subs += inventory->OnUpdateInventory.Subscribe([this] { events.push_back("update"); });
        subs += inventory->OnRemoveItem.Subscribe([this] { events.push_back("remove"); });
        // This makes "ore" known by its id, so adding it can be announced with its item; "mystery"
        // is left unknown for the test that needs it.
        game::LootManager::LoadAllItems();
    }
    game::ItemScriptableObject* ore = nullptr;
    std::vector<std::string> events;
    // Declared last, this is destroyed first, before the list of events that the callbacks write
    // to.
    engine::SubscriptionSet subs;
};

TEST_F(InventoryTest, AddCreatesUnviewedEntriesAndKeepsViewed) {
    inventory->AddToDictionary("ore", 3);
    EXPECT_EQ(inventory->InventoryDictionary["ore"].count, 3);
    EXPECT_FALSE(inventory->InventoryDictionary["ore"].viewed);
    // The flag is set by hand so that the second add, 3 + 2 = 5, can show that it raises the count
    // without marking the entry as new again.
    inventory->InventoryDictionary["ore"].viewed = true;
    inventory->AddToDictionary("ore", 2);
    EXPECT_EQ(inventory->CountOf("ore"), 5);
    EXPECT_TRUE(inventory->InventoryDictionary["ore"].viewed);
    EXPECT_EQ(events, (std::vector<std::string>{"add ore 3", "update", "add ore 2", "update"}));
}

TEST_F(InventoryTest, UnregisteredIdsCountWithAWarningButNoAddEvent) {
    inventory->AddToDictionary("mystery", 2);
    EXPECT_EQ(inventory->CountOf("mystery"), 2);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "mystery")) << log().Dump();
    // The add event carries an item object, and none is registered for this id, so listeners hear
    // only the general update.
    EXPECT_EQ(events, (std::vector<std::string>{"update"}));
}

TEST_F(InventoryTest, RemovalNeverGoesBelowZero) {
    // Taking 2 from 1 would give -1, so the count stops at 0 and an error is logged. A negative
    // amount changes nothing: 3 with -4 stays 3 and does not become 7. With no entry, removing 1
    // is an error but removing 0 is not, and neither creates one.
    struct Case {
        int held;  // -1: no entry
        int remove;
        int left;  // -1: still no entry
        bool error;
    } cases[] = {{5, 2, 3, false}, {1, 1, 0, false}, {1, 2, 0, true}, {3, 0, 3, false},
                 {3, -4, 3, false}, {-1, 1, -1, true}, {-1, 0, -1, false}};
    for (auto& c : cases) {
        inventory->InventoryDictionary.clear();
        if (c.held >= 0) inventory->InventoryDictionary["ore"] = {c.held, false};
        events.clear();
        log().Clear();
        inventory->RemoveFromDictionary("ore", c.remove);
        // count is used because operator[] would create the very entry that should be absent.
        if (c.left < 0) EXPECT_EQ(inventory->InventoryDictionary.count("ore"), 0u);
        else EXPECT_EQ(inventory->CountOf("ore"), c.left) << c.held << " - " << c.remove;
        EXPECT_EQ(log().Count(LogLevel::Error), c.error ? 1u : 0u) << log().Dump();
        // Both events come in every case, even when nothing was removed, so a listener must read
        // the count and not take the event as proof of a change.
        EXPECT_EQ(events, (std::vector<std::string>{"remove", "update"}));
    }
}

TEST_F(InventoryTest, ReplacingTheDictionaryAnnouncesAnUpdate) {
    game::Inventory::Dictionary loaded;
    loaded["ore"] = {7, true};
    inventory->SetDictionary(std::move(loaded));
    EXPECT_EQ(inventory->CountOf("ore"), 7);
    // A replaced dictionary raises one update and no add events, so loaded items are not announced
    // as newly gained.
    EXPECT_EQ(events, (std::vector<std::string>{"update"}));
}

TEST_F(InventoryTest, CollectingAnItemFillsInventoryAndRunTally) {
    game::LevelManager::ItemsCollected.clear();
    ore->OnCollect(2, {});
    game::Loot drop(ore, 3);
    drop.OnCollect({});
    EXPECT_EQ(inventory->CountOf("ore"), 5);
    // An item collected directly and a loot drop reach the same two places: 2 + 3 = 5 in the
    // inventory and in the tally of the run.
    EXPECT_EQ(game::LevelManager::ItemsCollected["ore"], 5);
    game::LevelManager::ItemsCollected.clear();
}

TEST_F(InventoryTest, ShopPricesInSinglePrecision) {
    struct Case {
        float value;
        // The numbers fit factors of 1.4 for buying and 1.5 for selling with the fraction cut off:
        // 7 gives 9.8 and 10.5, hence 9 and 10, and 0.5 gives 0 both ways.
        int buy, sell;
    } cases[] = {{5, 7, 7}, {7, 9, 10}, {10, 14, 15}, {0.5f, 0, 0}, {3, 4, 4}, {0, 0, 0}};
    for (auto& c : cases) {
        ore->itemValue = c.value;
        EXPECT_EQ(ore->GetShopValue(ShopTypes::Buy), c.buy) << c.value;
        EXPECT_EQ(ore->GetShopValue(ShopTypes::Sell), c.sell) << c.value;
    }
}

TEST_F(InventoryTest, RarityValues) {
    using R = game::ItemScriptableObject::ItemRarities;
    // The cast value 9 matches none of the rarities listed and must yield 0 instead of failing.
    std::pair<R, int> cases[] = {{R::Junk, 1},      {R::Common, 1},      {R::Rare, 3},           {R::Epic, 5},
                                 {R::Legendary, 10}, {R::Transcended, 25}, {static_cast<R>(9), 0}};
    for (auto [rarity, value] : cases) {
        ore->itemRarity = rarity;
        EXPECT_EQ(ore->GetRarityValue(), value);
    }
}

TEST(LootTest, CountSetterKeepsAtLeastOneButTheConstructorDoesNot) {
    // The constructor stores 0 as given, while the setter lifts 0 and -5 to 1. Code that reads a
    // Loot therefore cannot rely on a count of at least one.
    game::Loot loot(nullptr, 0);
    EXPECT_EQ(loot.ItemCount(), 0);
    for (int v : {0, -5}) {
        loot.SetItemCount(v);
        EXPECT_EQ(loot.ItemCount(), 1);
    }
    loot.SetItemCount(4);
    EXPECT_EQ(loot.ItemCount(), 4);
}

class CoinTest : public economy_test::EconomyWorld {
protected:
    CoinTest() {
        subs += game::Coin::OnCoinCountChanged.Subscribe([this] { events.push_back("changed"); });
        subs += game::CoinAnimation::CoinCollectFinish.Subscribe(
            [this](bool last) { events.push_back(last ? "finish true" : "finish false"); });
        subs += game::CoinAnimation::OnCollectCoin.Subscribe([this](game::CoinCollectData d) {
            events.push_back("fly " + std::to_string(d.count));
            flight = d;
        });
        game::LevelManager::CoinsCollected = 0;
    }
    // The tally is static, so it is cleared on the way out as well as in the constructor, and no
    // coins leak into a later test.
    ~CoinTest() override { game::LevelManager::CoinsCollected = 0; }
    std::vector<std::string> events;
    game::CoinCollectData flight;
    engine::SubscriptionSet subs;
};

TEST_F(CoinTest, CollectingInPlayFinishesAtOnceOrFliesFromTheOrigin) {
    // An origin of all zeros means there is nowhere to fly from, so the finish event comes at
    // once, with true, and no flight starts.
    coin->OnCollect(5, {0, 0, 0});
    EXPECT_EQ(coin->CoinCount(), 5);
    EXPECT_EQ(game::LevelManager::CoinsCollected, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"finish true", "changed"}));
    events.clear();
    game::CoinDisplay::StaticIconPosition = {10, 20, 0};
    coin->OnCollect(3, {1, 2, 0});
    EXPECT_EQ(events, (std::vector<std::string>{"fly 3", "changed"}));
    EXPECT_EQ(flight.origin, (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(flight.target, (engine::Vector3{10, 20, 0}));
    // The total is already 5 + 3 = 8 although the coins are still in flight; the animation does
    // not delay the count.
    EXPECT_EQ(coin->CoinCount(), 8);
    game::CoinDisplay::StaticIconPosition = {};
}

TEST_F(CoinTest, AdjustingNeverTakesTheTotalBelowZero) {
    coins->value = 10;
    coin->AdjustCount(-4, false);
    EXPECT_EQ(coin->CoinCount(), 6);
    EXPECT_EQ(game::LevelManager::CoinsCollected, 0);  // payments are not run income
    // 6 - 9 would be -3, so the total stops at 0 and one error is logged.
    coin->AdjustCount(-9, false);
    EXPECT_EQ(coin->CoinCount(), 0);
    EXPECT_EQ(log().Count(LogLevel::Error), 1u) << log().Dump();
    events.clear();
    // A change of 0 raises no event, even with the second argument true.
    coin->AdjustCount(0, true);
    EXPECT_TRUE(events.empty());
}

}  // namespace
