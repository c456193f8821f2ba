/*
 * Fills a shop tab's slots from its saved stock and passes clicks on them to the trade popup.
 * SetupShop rolls a selection if there is none, mends the saved list, starts the refresh panel
 * with RefreshShop as its callback and binds the slots. RefreshShop throws the stock away, rolls
 * again and rebinds. The slots hold raw pointers into the stock vector, so SetShopItems has to
 * follow each change to that vector before a slot is used.
 */
#include "game/Camp/Shop/ShopPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Camp/Shop/ShopItem.h"
#include "game/Camp/Shop/ShopPopup.h"
#include "game/Loot/Inventory.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/UI/Popup.h"
#include "game/UI/RefreshPanel.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"

namespace game {

// The count of 0 is what makes a slot sold out; defaultItem only lends its id.
ShopItemData ShopPanel::SoldOutEntry() const { return ShopItemData(defaultItem ? defaultItem->itemId : "", 0); }

void ShopPanel::SetupShop() {
    if (!shopData) return;
    auto& stock = shopData->Value.itemSelection;
    if (stock.empty()) CreateSelection();
    // A save from another version: unknown items and missing slots show
    // sold out, and nothing is invented for them.
    bool repaired = false;
    // Replaced in place, so the other entries keep their slots.
    for (auto& entry : stock)
        if (!LootManager::GetItemScriptableObject(entry.itemId)) {
            entry = SoldOutEntry();
            repaired = true;
        }
    // Only short lists are padded; entries beyond the last slot stay in the stock but are not
    // shown.
    while (stock.size() < items.size()) {
        stock.push_back(SoldOutEntry());
        repaired = true;
    }
    if (repaired) engine::Log::Warning("The saved shop stock did not match the shop; the gaps are sold out until the next restock");
    if (refreshPanel) refreshPanel->SetupRefresh(shopData->Value.EnsureRefreshTime(), [this] { RefreshShop(); });
    SetShopItems();
}

void ShopPanel::RefreshShop() {
    if (!shopData) return;
    // From here until SetShopItems the slots point at records that no longer exist.
    shopData->Value.itemSelection.clear();
    CreateSelection();
    SetShopItems();
    // An open popup still shows an item and limit from the old stock, so it is closed.
    if (buyPopup && buyPopup->popup && buyPopup->popup->IsDisplaying()) {
        bool ignore = buyPopup->popup->ignoreSelected;
        // Set only for the length of the Hide call, then put back to what it was.
        buyPopup->popup->ignoreSelected = true;
        buyPopup->popup->Hide();
        buyPopup->popup->ignoreSelected = ignore;
    }
}

// Appends to the stock, so callers make sure it is empty and that shopData is set.
void ShopPanel::CreateSelection() {
    auto& stock = shopData->Value.itemSelection;
    // A missing gameData or flag counts as not finished.
    bool finished = gameData && gameData->storyStates.hasFinishedBlacksmith && gameData->storyStates.hasFinishedBlacksmith->Value();
    if (finished) {
        for (auto& slot : items)
            stock.push_back(slot ? RandomItem(slot->rarityMin, slot->rarityMax) : SoldOutEntry());
        return;
    }
    // An input costing 5 becomes an entry of 5, and inputs without an item are skipped. The sell
    // tab adds nothing here, so the padding below leaves its slots all sold out.
    if (shopType == ShopTypes::Buy && startingKey)
        for (auto& input : startingKey->GetUnlockCost(false).unlockInputs)
            if (input.item) stock.emplace_back(input.item->itemId, input.cost);
    while (stock.size() < items.size()) stock.push_back(SoldOutEntry());
}

ShopItemData ShopPanel::RandomItem(ItemScriptableObject::ItemRarities rarityMin,
                                   ItemScriptableObject::ItemRarities rarityMax) {
    using R = ItemScriptableObject::ItemRarities;
    // The upper bound is exclusive, as the index roll below also relies on, so the + 1 lets
    // rarityMax itself come up.
    int r = engine::Random::Range(static_cast<int>(rarityMin), static_cast<int>(rarityMax) + 1);
    auto rarity = static_cast<R>(r);
    LootManager::ItemList candidates = LootManager::GetAvailableItemsOfRarity(rarity, true);
    if (candidates.empty()) {
        engine::Log::Warning("The shop has nothing of rarity " + std::to_string(r) + " to stock; the slot is sold out");
        return SoldOutEntry();
    }
    ItemScriptableObject* chosen = nullptr;
    // Prefers an item the inventory has an entry for, with up to 100 draws. If none turns up, the
    // last draw stands, so chosen is set either way.
    for (int i = 0; i < 100; ++i) {
        chosen = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        bool met = inventory && inventory->InventoryDictionary.find(chosen->itemId) != inventory->InventoryDictionary.end();
        if (met) break;
    }
    int base = 1;
    // Rarer goods come in smaller lots: 50 to 149 for Common, 5 to 9 for Legendary.
    switch (rarity) {
        case R::Common: base = engine::Random::Range(50, 150); break;
        case R::Rare: base = engine::Random::Range(25, 50); break;
        case R::Epic: base = engine::Random::Range(10, 25); break;
        case R::Legendary: base = engine::Random::Range(5, 10); break;
        default: base = 1; break;
    }
    // Rounded up, so a small positive multiplier still stocks something: 0.5 times 75 is 37.5 and
    // gives 38, 0.1 times 5 gives 1.
    int count = static_cast<int>(std::ceil(chosen->shopCountMultiplier * static_cast<float>(base)));
    return ShopItemData(chosen->itemId, count);
}

void ShopPanel::SetShopItems() {
    auto& stock = shopData->Value.itemSelection;
    for (size_t i = 0; i < stock.size() && i < items.size(); ++i)
        if (items[i]) items[i]->SetItem(&stock[i], shopType);
}

void ShopPanel::ClickItem(ItemScriptableObject* item, int maxCount, ShopItem* slot) {
    if (buyPopup) buyPopup->Display(item, maxCount, shopType, slot);
}

}  // namespace game
