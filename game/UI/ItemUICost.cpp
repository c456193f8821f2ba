/*
 * Keeps a price row's text, colour and purchase button in line with what the player holds.
 * ChangeItem gives the item to the frame, Owned reads it back from there, and SetCost compares
 * holdings with the cost. UpdateCount repeats that with the stored cost after holdings change.
 */
#include "game/UI/ItemUICost.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/UIExtensions.h"

namespace game {

void ItemUICost::ChangeItem(ItemScriptableObject* item, int count) {
    if (!itemFrame) return;
    // The item goes in first because UseNewCustomCount redraws the frame at once.
    itemFrame->item = item;
    itemFrame->UseNewCustomCount(nullptr, count);
}

int ItemUICost::Owned() const {
    ItemScriptableObject* item = itemFrame ? itemFrame->item : nullptr;
    if (!item) return 0;
    if (item->itemId == "coin") {
        Coin* coin = LootManager::GetCoinObject();
        return coin ? coin->CoinCount() : 0;
    }
    return playerInventory ? playerInventory->CountOf(item->itemId) : 0;
}

void ItemUICost::SetCost(int newCost) {
    cost = newCost;
    int owned = Owned();
    engine::Color color = owned < cost ? redColor : greenColor;
    // Set before the text check, so a row without text still controls its button.
    if (purchaseButton) purchaseButton->interactable = owned >= cost;
    if (!costText) return;
    std::string text = textFormat;
    auto put = [&text](const std::string& key, const std::string& value) {
        // The search resumes behind the inserted value, so a value that contained its own key
        // could not loop forever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    put("{0}", UIExtensions::HexRgb(color));
    put("{1}", NumberUtility::FormatNumber(static_cast<float>(owned)));
    put("{2}", NumberUtility::FormatNumber(static_cast<float>(cost)));
    costText->text = text;
}

void ItemUICost::UpdateCount() {
    if (itemFrame && itemFrame->item) SetCost(cost);
}

}  // namespace game
