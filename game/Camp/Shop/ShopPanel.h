#pragma once
// One shop tab (buy or sell): its slots show the saved stock, rolled at
// random per slot from its rarity range and restocked on a wall-clock timer
// or at once for coins. Before the blacksmith's tutorial is done the buy
// tab offers exactly what the first cave key costs.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Camp/Shop/ShopItemData.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/ShopTypes.h"

namespace game {

class GameData;
class Inventory;
class RefreshPanel;
class ShopDataScriptableObject;
class ShopItem;
class ShopPopup;
class UnlockableSO;

class ShopPanel : public engine::Behaviour {
public:
    ShopDataScriptableObject* shopData = nullptr;
    std::vector<engine::Handle<ShopItem>> items;
    engine::Handle<ShopPopup> buyPopup;
    ShopTypes shopType = ShopTypes::Buy;
    engine::Handle<RefreshPanel> refreshPanel;
    ItemScriptableObject* defaultItem = nullptr;
    GameData* gameData = nullptr;
    UnlockableSO* startingKey = nullptr;
    Inventory* inventory = nullptr;

    void SetupShop();
    void RefreshShop();
    void SetShopItems();
    void CreateSelection();
    ShopItemData RandomItem(ItemScriptableObject::ItemRarities rarityMin, ItemScriptableObject::ItemRarities rarityMax);
    void ClickItem(ItemScriptableObject* item, int maxCount, ShopItem* slot);

    void Start() override { SetupShop(); }

private:
    ShopItemData SoldOutEntry() const;
};

}  // namespace game
