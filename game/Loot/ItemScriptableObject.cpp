/*
 * Turns an item's content data into what callers use: localized texts, shop prices, a rarity
 * number and the effect of being collected. The text fields hold keys, looked up on each call
 * instead of being cached. itemId is the link to the rest of the game, since both the inventory
 * and the run's tally are keyed by it.
 */
#include "game/Loot/ItemScriptableObject.h"

#include <algorithm>
#include <cstdint>

#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "game/Loot/EconomyText.h"
#include "game/Loot/Inventory.h"

namespace game {

std::string ItemScriptableObject::ItemName() const { return EconomyText::Get(EconomyText::ItemsTable, itemName); }
std::string ItemScriptableObject::ItemNamePlural() const {
    return EconomyText::Get(EconomyText::ItemsTable, itemNamePural);
}
std::string ItemScriptableObject::ItemDesc() const { return EconomyText::Get(EconomyText::ItemsTable, itemDesc); }

bool ItemScriptableObject::HasAttribute(ItemAttributes flag) const {
    // True when at least one bit is shared, so a combined flag matches on either part and None
    // never matches.
    return (static_cast<int>(attributes) & static_cast<int>(flag)) != 0;
}

int ItemScriptableObject::GetShopValue(ShopTypes type) const {
    // The product stays a 32-bit float: 5 x 1.4 must give 7.
    float price = itemValue * (type == ShopTypes::Buy ? BUY_VALUE_MULTIPLIER : SELL_VALUE_MULTIPLIER);
    // Fractions are dropped: a value of 5 sells at 7.5, which becomes 7.
    return static_cast<int>(std::floor(price));
}

int ItemScriptableObject::GetRarityValue() const {
    switch (itemRarity) {
        case ItemRarities::Junk: return 1;
        case ItemRarities::Common: return 1;
        case ItemRarities::Rare: return 3;
        case ItemRarities::Epic: return 5;
        case ItemRarities::Legendary: return 10;
        case ItemRarities::Transcended: return 25;
    }
    // Reached only by a value outside the enum, since each named rarity returns above.
    return 0;
}

// The new name goes into the field that ItemName looks up as a key; itemId keeps its value.
void ItemScriptableObject::ManuallySetData(const std::string& newName, const std::string& icon) {
    itemName = newName;
    itemSprite = icon;
}

void ItemScriptableObject::OnCollect(int count, engine::Vector3 /*origin*/) {
    if (playerInventory) playerInventory->AddToDictionary(itemId, count);
    else engine::Log::Error("Item '" + itemId + "' has no inventory to collect into");
    // The tally grows even when there is no inventory to add to.
    int& tally = LevelManager::ItemsCollected[itemId];
    // Summed in 64 bits and clamped, so a tally at INT32_MAX stays there instead of overflowing.
    tally = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(tally) + count, INT32_MIN, INT32_MAX));
}

void ItemScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("itemNamePural", itemNamePural);
    v.Field("itemDesc", itemDesc);
    v.Field("itemId", itemId);
    v.Field("itemRarity", itemRarity);
    v.Field("itemSprite", itemSprite);
    v.Field("sortOrder", sortOrder);
    v.Field("itemLocation", itemLocation);
    v.Field("multipleLocations", multipleLocations);
    v.Field("itemLocations", itemLocations);
    v.Field("attributes", attributes);
    v.Field("smeltingResult", smeltingResult);
    v.Field("smeltingLength", smeltingLength, engine::FieldRange::AtLeast(0));
    v.Field("smeltingCost", smeltingCost, engine::FieldRange::AtLeast(0));
    v.Field("keyCaveVariant", keyCaveVariant);
    v.Field("itemValue", itemValue, engine::FieldRange::AtLeast(0));
    v.Field("shopCountMultiplier", shopCountMultiplier, engine::FieldRange::AtLeast(0));
    v.Field("playerInventory", playerInventory);
}

void ItemScriptableObject::Validate(engine::ContentErrors& errors) const {
    // With an empty id, OnCollect would file the item under an empty key, shared with any other
    // item lacking one.
    if (itemId.empty()) errors.Add(name, "itemId", "item '" + name + "' has no id");
}

QUELMIRE_REGISTER_ASSET(ItemScriptableObject)

}  // namespace game
