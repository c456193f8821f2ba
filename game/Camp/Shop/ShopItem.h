#pragma once
// One slot of a shop tab: the item with its stock, its unit price, and a
// sold-out banner once the stock is gone.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/Camp/Shop/ShopItemData.h"
#include "game/Loot/ShopTypes.h"
#include "game/Loot/ItemScriptableObject.h"

namespace engine {
class Text;
}

namespace game {

class AudioEventSO;
class ItemUIFrame;
class ShopPanel;

class ShopItem : public engine::Behaviour {
public:
    engine::Handle<ShopPanel> mainPanel;
    engine::Handle<ItemUIFrame> itemFrame;
    ItemScriptableObject::ItemRarities rarityMin = ItemScriptableObject::ItemRarities::Common;
    ItemScriptableObject::ItemRarities rarityMax = ItemScriptableObject::ItemRarities::Common;
    engine::Handle<engine::Text> coinCount;
    engine::Handle<engine::GameObject> soldOutBanner;
    AudioEventSO* soldOutSound = nullptr;  // optional
    // The saved record shown; owned by the tab's stock list.
    ShopItemData* currentData = nullptr;

    void SetItem(ShopItemData* data, ShopTypes type);
    void SoldOut(bool playSound);
    void ClickItem(ItemScriptableObject* item);
    void DepleteItem(int amount);
    bool IsSoldOut() const;

private:
    engine::Subscription click;
};

}  // namespace game
