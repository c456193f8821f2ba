#include "game/Loot/Inventory.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"

namespace game {

void Inventory::AddToDictionary(const std::string& loot, int count) {
    auto it = InventoryDictionary.find(loot);
    if (it != InventoryDictionary.end()) {
        it->second.count += count;
    } else {
        it = InventoryDictionary.emplace(loot, InventoryItemData(count, false)).first;
    }
    if (it->second.count < 0) {
        engine::Log::Error("Inventory count of '" + loot + "' cannot go below 0; keeping 0");
        it->second.count = 0;
    }

    ItemScriptableObject* item = LootManager::GetItemScriptableObject(loot);
    if (!item) {
        engine::Log::Warning("Added '" + loot + "' to the inventory, but no registered item has that id");
    } else {
        SoundLogic(item);
        OnAddItem.Invoke(item, count);
    }
    OnUpdateInventory.Invoke();
}

void Inventory::RemoveFromDictionary(const std::string& loot, int count) {
    if (count > 0) {
        auto it = InventoryDictionary.find(loot);
        int held = it != InventoryDictionary.end() ? it->second.count : 0;
        if (count > held) {
            engine::Log::Error("Cannot remove " + std::to_string(count) + " of '" + loot + "' from the inventory: only " +
                               std::to_string(held) + " held; removing what is there");
            count = held;
        }
        if (it != InventoryDictionary.end()) it->second.count -= count;
    }
    OnRemoveItem.Invoke();
    OnUpdateInventory.Invoke();
}

void Inventory::SetDictionary(Dictionary newDictionary) {
    InventoryDictionary = std::move(newDictionary);
    OnUpdateInventory.Invoke();
}

int Inventory::CountOf(const std::string& itemId) const {
    auto it = InventoryDictionary.find(itemId);
    return it != InventoryDictionary.end() ? it->second.count : 0;
}

void Inventory::SoundLogic(ItemScriptableObject* item) {
    // Wired to the audio layer once it exists; without an audio manager the
    // add makes no sound.
    (void)item;
}

void Inventory::PlayPopupSound(bool /*rare*/) {}

void Inventory::Describe(engine::FieldVisitor& v) {
    v.Field("pickupSoundMax", pickupSoundMax);
    v.Field("pickupSoundResetTime", pickupSoundResetTime);
    v.Field("pickupSoundDuration", pickupSoundDuration);
}

QUELMIRE_REGISTER_ASSET(Inventory)

}  // namespace game
