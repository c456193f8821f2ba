#include "game/UI/ItemUIFrame.h"

#include "engine/ui/Graphic.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/Variables/IntVariable.h"

namespace game {

ItemUIFrame::~ItemUIFrame() = default;

int ItemUIFrame::GetCount(const ItemScriptableObject* of) const {
    if (UseCustomCount) return ItemCount ? ItemCount->Value() : 1;
    if (!of) return 0;
    if (of->itemId == "coin") {
        Coin* coin = LootManager::GetCoinObject();
        return coin ? coin->CoinCount() : 0;
    }
    return playerInventory ? playerInventory->CountOf(of->itemId) : 0;
}

void ItemUIFrame::SetupFrame() {
    int count = 0;
    bool missing = false;
    if (UseCustomCount) {
        count = ItemCount ? ItemCount->Value() : 1;
    } else if (item) {
        count = GetCount(item);
        missing = item->itemId != "coin" &&
                  (!playerInventory || playerInventory->InventoryDictionary.find(item->itemId) == playerInventory->InventoryDictionary.end());
    }
    if (itemIcon) {
        itemIcon->sprite = item ? item->itemSprite : (emptyIcon ? emptyIcon->itemSprite : std::string());
        bool black = count == 0 && (blackoutIf0 || missing);
        itemIcon->color = black ? engine::Color(0, 0, 0, 1) : engine::Color::white();
    }
    if (itemCountText) {
        itemCountText->text = (PrefixX ? "x" : "") + NumberUtility::FormatNumber(static_cast<float>(count));
        itemCountText->color = countColor;
    }
}

void ItemUIFrame::UseNewCustomCount(IntVariable* newCount, int startCount) {
    if (!newCount) {
        ownedCount = std::make_unique<IntVariable>();
        newCount = ownedCount.get();
    }
    ItemCount = newCount;
    UseCustomCount = true;
    ItemCount->SetValue(startCount);
    SetupFrame();
}

void ItemUIFrame::Empty() {
    if (itemIcon) {
        itemIcon->color = engine::Color(0, 0, 0, 1);
        itemIcon->sprite = emptyIcon ? emptyIcon->itemSprite : std::string();
    }
    if (itemCountText) itemCountText->text = "-";
}

}  // namespace game
