/*
 * Keeps item counts by id and tells listeners about each change. Adding stores the count first,
 * then looks the item up to play a pickup sound and raise OnAddItem; removing and replacing play
 * no sound. OnUpdateInventory comes last in all three, once the counts are final. Common pickup
 * sounds are spaced out and rise in pitch as they follow one another, using a queue of start times
 * and a running count, while rare ones skip both.
 */
#include "game/Loot/Inventory.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/Audio/AudioManager.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"

namespace game {

namespace {
// Without a sound asset the result is a default instance, so callers need no null check.
engine::EventInstance CreatePop(const AudioEventSO* sound) {
    return sound ? AudioManager::CreateInstance(sound->eventReference) : engine::EventInstance{};
}
}  // namespace

void Inventory::AddToDictionary(const std::string& loot, int count) {
    auto it = InventoryDictionary.find(loot);
    if (it != InventoryDictionary.end()) {
        // Counts stop at the largest 32-bit number rather than wrapping.
        int64_t sum = static_cast<int64_t>(it->second.count) + count;
        it->second.count = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    } else {
        it = InventoryDictionary.emplace(loot, InventoryItemData(count, false)).first;
    }
    // Covers both branches above: 3 held with -5 added gives -2 and is stored as 0, as is a first
    // add of -5.
    if (it->second.count < 0) {
        engine::Log::Error("Inventory count of '" + loot + "' cannot go below 0; keeping 0");
        it->second.count = 0;
    }

    // The count is already stored here, so an unknown id is still kept; it only misses the sound
    // and OnAddItem.
    ItemScriptableObject* item = LootManager::GetItemScriptableObject(loot);
    if (!item) {
        engine::Log::Warning("Added '" + loot + "' to the inventory, but no registered item has that id");
    } else {
        SoundLogic(item);
        // Listeners get the amount asked for, which can differ from the real change when the count
        // was limited.
        OnAddItem.Invoke(item, count);
    }
    OnUpdateInventory.Invoke();
}

// Both events are raised even when nothing was removed. An item that runs out stays in the
// dictionary with a count of 0.
void Inventory::RemoveFromDictionary(const std::string& loot, int count) {
    if (count > 0) {
        auto it = InventoryDictionary.find(loot);
        int held = it != InventoryDictionary.end() ? it->second.count : 0;
        // Asking for 5 with 3 held logs an error and removes 3. An id that is not there counts as
        // 0 held.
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
    // The whole dictionary is swapped at once, so no OnAddItem is raised for its items.
    InventoryDictionary = std::move(newDictionary);
    OnUpdateInventory.Invoke();
}

int Inventory::CountOf(const std::string& itemId) const {
    auto it = InventoryDictionary.find(itemId);
    return it != InventoryDictionary.end() ? it->second.count : 0;
}

void Inventory::SoundLogic(ItemScriptableObject* item) {
    if (!AudioManager::Instance()) return;
    // Only an instance that went invalid is made again; the old handle is
    // released so nothing leaks.
    if (!popupSoundInstance.isValid()) {
        popupSoundInstance.release();
        popupSoundInstance = CreatePop(pickupSound);
    }
    if (!rarePopupSoundInstance.isValid()) {
        rarePopupSoundInstance.release();
        rarePopupSoundInstance = CreatePop(rarePickupSound);
    }
    using R = ItemScriptableObject::ItemRarities;
    bool rare = item->itemRarity == R::Epic || item->itemRarity == R::Legendary || item->itemRarity == R::Transcended;
    PlayPopupSound(rare);
}

void Inventory::PlayPopupSound(bool rare) {
    if (rare) {
        rarePopupSoundInstance.start();
        return;
    }
    // Both delays run on game time: they wait while the time scale is 0. A
    // delay is over once its elapsed seconds reach its length.
    double now = engine::Time::time;
    // The subtraction is done in double and only the small difference is narrowed, which keeps it
    // exact enough late in a long session.
    auto elapsed = [now](double since) { return static_cast<float>(now - since); };
    // Start times are queued in order, so the oldest is in front. Each one that expires sets the
    // whole count back to 0: with a reset time of 1 and sounds at 0 and 0.4, the count restarts at
    // 1.0 and again at 1.4.
    while (!pickupSoundResets.empty() && elapsed(pickupSoundResets.front()) >= pickupSoundResetTime) {
        pickupSoundResets.pop_front();
        currentSoundPopupCount = 0;
    }
    // Too soon after the last common sound, this one is dropped without raising the count. Expired
    // resets were handled above, so they apply even then.
    if (pickupSoundOverlapSince && elapsed(*pickupSoundOverlapSince) < pickupSoundDuration) return;
    popupSoundInstance.start();
    ++currentSoundPopupCount;
    // With a maximum of 10 the third sound gives 0.3, and the tenth and later give 1. A maximum of
    // 0 is allowed, so it is caught here before the division.
    float pitch = pickupSoundMax > 0
                      ? engine::Mathf::Clamp01(static_cast<float>(currentSoundPopupCount) / static_cast<float>(pickupSoundMax))
                      : 1.0f;
    AudioManager::SetGlobalParameter("item_collect_pitch", pitch);
    pickupSoundResets.push_back(now);
    pickupSoundOverlapSince = now;
}

void Inventory::Describe(engine::FieldVisitor& v) {
    v.Field("pickupSound", pickupSound);
    v.Field("rarePickupSound", rarePickupSound);
    v.Field("pickupSoundMax", pickupSoundMax, engine::FieldRange::AtLeast(0));
    v.Field("pickupSoundResetTime", pickupSoundResetTime, engine::FieldRange::AtLeast(0));
    v.Field("pickupSoundDuration", pickupSoundDuration, engine::FieldRange::AtLeast(0));
}

QUELMIRE_REGISTER_ASSET(Inventory)

}  // namespace game
