/*
 * Builds one frame per registered item and keeps the badges in step with the inventory's viewed
 * flags. DebugSetInventory fills items, and Awake subscribes to the clicks of the frames present
 * at that moment, so the frames have to exist first. Opening a page and viewing all both change
 * the flags in the inventory, then call UpdateTiles to redraw from them.
 */
#include "game/UI/InventoryUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/Events/ItemGameEvent.h"
#include "game/Interfaces/ILoot.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/InventoryItemUIFrame.h"

namespace game {

void InventoryUI::DebugSetInventory() {
    items.clear();
    if (!inventoryTransform) return;
    // Walks backwards so the remaining indexes hold even if a child leaves the list as it is
    // destroyed.
    for (int i = inventoryTransform->childCount() - 1; i >= 0; --i) engine::Destroy(inventoryTransform->GetChild(i)->gameObject());
    for (ILoot* loot : LootManager::LootScriptableObjects()) {
        auto* item = dynamic_cast<ItemScriptableObject*>(loot);
        // The registry holds loot of other kinds too; only items get a frame.
        if (!item) continue;
        engine::GameObject* go = engine::World::Get().Instantiate(itemObject, inventoryTransform.Get());
        auto* frame = go->GetComponent<InventoryItemUIFrame>();
        if (!frame) continue;
        frame->item = item;
        frame->playerInventory = playerInventory;
        frame->SetupFrame();
        items.push_back(frame);
    }
    if (!items.empty()) firstButton = items.front()->gameObject()->GetComponent<engine::Button>();
}

void InventoryUI::Awake() {
    for (auto& f : items)
        if (f) clicks += f->OnClick.Subscribe([this](ItemScriptableObject* item) { OpenInfo(item); });
}

void InventoryUI::UpdateTiles() {
    int badges = 0;
    for (auto& f : items) {
        if (!f) continue;
        f->SetupFrame();
        // Counted after SetupFrame, which has just brought the badge up to date.
        if (f->alertIndicator && f->alertIndicator->IsActive()) ++badges;
    }
    if (viewAll) viewAll->gameObject()->SetActive(badges > 0);
}

void InventoryUI::Open() {
    UpdateTiles();
    if (scrollbar) scrollbar->SetValue(1);
}

void InventoryUI::ViewAll() {
    if (playerInventory)
        for (auto& [id, entry] : playerInventory->InventoryDictionary) entry.viewed = true;
    UpdateTiles();
    // UpdateTiles may have just hidden the view-all button, so the selection moves to the first
    // frame.
    if (auto* es = engine::EventSystem::current(); es && firstButton) es->SetSelectedGameObject(firstButton->gameObject());
}

void InventoryUI::OpenInfo(ItemScriptableObject* item) {
    if (!item) return;
    if (showItemInfo) showItemInfo->Raise(item);
    if (playerInventory) {
        auto it = playerInventory->InventoryDictionary.find(item->itemId);
        // Opening an item without an entry shows its page but adds nothing to the inventory.
        if (it != playerInventory->InventoryDictionary.end() && !it->second.viewed) {
            it->second.viewed = true;
            for (auto& f : items)
                if (f && f->item && f->item->itemId == item->itemId) {
                    if (f->alertIndicator) f->alertIndicator->Deactivate();
                    break;
                }
        }
    }
    UpdateTiles();
}

}  // namespace game
