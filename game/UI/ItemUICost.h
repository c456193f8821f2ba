#pragma once
// A price row: the item with the needed count, and what the player holds
// against it in green (enough) or red.
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Inventory;
class ItemScriptableObject;
class ItemUIFrame;

class ItemUICost : public engine::Behaviour {
public:
    engine::Handle<engine::Text> costText;
    engine::Handle<ItemUIFrame> itemFrame;
    Inventory* playerInventory = nullptr;
    engine::Handle<engine::Button> purchaseButton;
    engine::Color greenColor{0.2f, 0.8f, 0.2f, 1};
    engine::Color redColor{0.9f, 0.2f, 0.2f, 1};
    std::string textFormat = "<color=#{0}>{1} / {2}";
    int cost = 0;

    void ChangeItem(ItemScriptableObject* item, int count);
    void SetCost(int newCost);
    void UpdateCount();
    // What the player holds of the row's item (coins for "coin").
    int Owned() const;
};

}  // namespace game
