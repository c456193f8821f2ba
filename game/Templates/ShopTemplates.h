#pragma once
// The trader: the buy and sell rows of six slots each with their restock
// timers, and the quantity popup, built under a canvas. The Camp scene and
// the tests build it the same way.
#include <utility>
#include <vector>

#include "game/Loot/ItemScriptableObject.h"

namespace engine {
class Transform;
}

namespace game {

class GameData;
class ShopPanel;
class ShopPopup;
class UnlockableSO;

class ShopTemplates {
public:
    using RarityRange = std::pair<ItemScriptableObject::ItemRarities, ItemScriptableObject::ItemRarities>;
    struct Shop {
        ShopPanel* buy = nullptr;
        ShopPanel* sell = nullptr;
        ShopPopup* popup = nullptr;
    };
    // The rarity ranges of the six slots of both tabs.
    static const std::vector<RarityRange>& SlotRarities();
    static Shop BuildShop(engine::Transform* canvas, GameData* gameData, ItemScriptableObject* defaultItem,
                          UnlockableSO* startingKey);
};

}  // namespace game
