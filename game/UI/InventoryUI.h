#pragma once
// The codex's inventory page: a frame per item of the loot registry with its
// count and a new badge; a click shows the item's page and marks it seen;
// "view all" marks everything seen.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"

namespace game {

class Inventory;
class InventoryItemUIFrame;
class ItemGameEvent;
class ItemScriptableObject;

class InventoryUI : public engine::Behaviour {
public:
    // Configured.
    engine::Template itemObject;
    engine::Handle<engine::Transform> inventoryTransform;
    Inventory* playerInventory = nullptr;
    engine::Handle<engine::Scrollbar> scrollbar;
    ItemGameEvent* showItemInfo = nullptr;
    engine::Handle<engine::Button> viewAll;
    std::vector<engine::Handle<InventoryItemUIFrame>> items;
    engine::Handle<engine::Button> firstButton;

    // Builds the frames from the loot registry (run when the screen is built).
    void DebugSetInventory();
    void Open();
    void ViewAll();
    void OpenInfo(ItemScriptableObject* item);
    void UpdateTiles();

    void Awake() override;

private:
    engine::SubscriptionSet clicks;
};

}  // namespace game
