#pragma once
// The player's items: item id to count and viewed flag, with events for
// additions, updates and removals, and the pickup pop sound.
#include <nlohmann/ordered_map.hpp>
#include <deque>
#include <optional>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Event.h"

namespace game {

class AudioEventSO;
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
    AudioEventSO* pickupSound = nullptr;
    AudioEventSO* rarePickupSound = nullptr;
    int pickupSoundMax = 10;
    float pickupSoundResetTime = 0.5f;
    float pickupSoundDuration = 0.1f;
    // Pop sound state, not saved. Created on the first add made while the
    // audio manager exists.
    engine::EventInstance popupSoundInstance;
    engine::EventInstance rarePopupSoundInstance;
    // Pops since the last reset; drives the rising pitch of a burst.
    int currentSoundPopupCount = 0;
    // Game times of the sounding pops whose counter resets are pending, and
    // of the last one, which guards against overlapping pops.
    std::deque<double> pickupSoundResets;
    std::optional<double> pickupSoundOverlapSince;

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
