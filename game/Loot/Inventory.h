#pragma once
// The player's items: item id to count and viewed flag, with events for
// additions, updates and removals, and the pickup pop sound.
#include <nlohmann/json.hpp>
#include <deque>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"

namespace game {

class ItemScriptableObject;

struct InventoryItemData {
    int count = 0;
    bool viewed = false;
    InventoryItemData() = default;
    InventoryItemData(int count, bool viewed) : count(count), viewed(viewed) {}
};

class Inventory : public engine::DataAsset {
    QUELMIRE_ASSET(Inventory)
public:
    // Insertion-ordered: the save writes entries in the order they were made.
    using Dictionary = nlohmann::ordered_map<std::string, InventoryItemData>;

    // Saved. Entries are never removed.
    Dictionary InventoryDictionary;

    engine::Event<ItemScriptableObject*, int> OnAddItem;
    engine::Event<> OnUpdateInventory;
    engine::Event<> OnRemoveItem;

    // Pop sound settings.
    int pickupSoundMax = 10;
    float pickupSoundResetTime = 0.5f;
    float pickupSoundDuration = 0.1f;
    // Pops since the last reset; drives the rising pitch of a burst.
    int currentSoundPopupCount = 0;

    void AddToDictionary(const std::string& loot, int count);
    void RemoveFromDictionary(const std::string& loot, int count);
    Dictionary& GetDictionary() { return InventoryDictionary; }
    void SetDictionary(Dictionary newDictionary);
    // Held count of an id; 0 without an entry.
    int CountOf(const std::string& itemId) const;

    void SoundLogic(ItemScriptableObject* item);

    void Describe(engine::FieldVisitor& v) override;

private:
    void PlayPopupSound(bool rare);
};

}  // namespace game
