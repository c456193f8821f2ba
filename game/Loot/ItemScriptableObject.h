/*
 * Defines items as content assets that can be collected as loot, together with the rules for
 * reading and writing their enums. Describe fills the public fields by name, and the accessors
 * below hand them out or derive values from them. The specializations after the class supply the
 * enum names and let attributes be written as a readable list while the code keeps them as one
 * integer of bits.
 */
#pragma once
// An item definition: id, names, rarity, value, attributes, smelting data and
// the cave it comes from.
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Interfaces/ILoot.h"
#include "game/Interfaces/IQuestable.h"
#include "game/Loot/ShopTypes.h"
#include "game/Managers/LevelManager.h"

namespace game {

class Inventory;

class ItemScriptableObject : public engine::DataAsset, public ILoot, public IQuestable {
    QUELMIRE_ASSET(ItemScriptableObject)
public:
    // The numbers are separate from what GetRarityValue returns: Epic is 3 here but yields 5
    // there.
    enum class ItemRarities { Junk = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4, Transcended = 5 };
    // Flags, combinable.
    enum class ItemAttributes { None = 0, Smeltable = 1, Ignore = 2, ShopExclude = 4, IsKey = 8, IsGem = 16, IsIngot = 32 };

    static constexpr float BUY_VALUE_MULTIPLIER = 1.4f;
    static constexpr float SELL_VALUE_MULTIPLIER = 1.5f;

    // Names are keys in the items locale table.
    std::string itemName;
    std::string itemNamePural;
    // Like the two names above, a key and not display text; ItemDesc does the lookup.
    std::string itemDesc;
    // Key of the item in the inventory and in the run's tally. Validate reports an empty one.
    std::string itemId;
    ItemRarities itemRarity = ItemRarities::Junk;
    std::string itemSprite;
    int sortOrder = 0;
    LevelManager::CaveVariants itemLocation = LevelManager::CaveVariants::Default;
    bool multipleLocations = false;
    LevelManager::CaveVariantsMultiple itemLocations = LevelManager::CaveVariantsMultiple::None;
    ItemAttributes attributes = ItemAttributes::None;
    // Null unless content names a result, so check it before use even when IsSmeltable is true;
    // nothing here ties the two together.
    ItemScriptableObject* smeltingResult = nullptr;
    int smeltingLength = 0;
    int smeltingCost = 1;
    LevelManager::CaveVariants keyCaveVariant = LevelManager::CaveVariants::Default;
    float itemValue = 0;
    float shopCountMultiplier = 1;
    // Set from content. When null, OnCollect logs an error and skips the inventory but still
    // counts the item in the run's tally.
    Inventory* playerInventory = nullptr;

    std::string ItemName() const;
    std::string ItemNamePlural() const;
    std::string ItemDesc() const;
    const std::string& ItemId() const { return itemId; }
    ItemRarities ItemRarity() const { return itemRarity; }
    const std::string& ItemSprite() const { return itemSprite; }
    ItemAttributes Attributes() const { return attributes; }
    bool HasAttribute(ItemAttributes flag) const;
    bool IsSmeltable() const { return HasAttribute(ItemAttributes::Smeltable); }
    bool IsKey() const { return HasAttribute(ItemAttributes::IsKey); }
    ItemScriptableObject* SmeltingResult() const { return smeltingResult; }
    int SmeltingLength() const { return smeltingLength; }
    int SmeltingCost() const { return smeltingCost; }
    float ShopCountMultiplier() const { return shopCountMultiplier; }

    // floor(value x 1.4) to buy, floor(value x 1.5) to sell, in 32-bit float.
    int GetShopValue(ShopTypes type) const;
    // 1 for Junk and Common, then 3, 5, 10 and 25 for the rarities above them.
    int GetRarityValue() const;
    void ManuallySetData(const std::string& name, const std::string& icon);

    // ILoot: adds to the player's inventory and the run's item tally.
    void OnCollect(int count, engine::Vector3 origin) override;
    std::string GetIcon() const override { return itemSprite; }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

// A scoped enum has no built-in bitwise operators. Smeltable | ShopExclude is 1 | 4, giving 5, a
// value with no enumerator of its own.
inline ItemScriptableObject::ItemAttributes operator|(ItemScriptableObject::ItemAttributes a,
                                                      ItemScriptableObject::ItemAttributes b) {
    return static_cast<ItemScriptableObject::ItemAttributes>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace game

template <>
struct engine::EnumNames<game::ItemScriptableObject::ItemRarities> {
    using T = game::ItemScriptableObject::ItemRarities;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Junk, "Junk"}, {T::Common, "Common"},       {T::Rare, "Rare"},
        {T::Epic, "Epic"}, {T::Legendary, "Legendary"}, {T::Transcended, "Transcended"},
    };
};

// Both reading by name and writing go through this table, so a new flag needs an entry here:
// without one its name is rejected and its bit is left out when written.
template <>
struct engine::EnumNames<game::ItemScriptableObject::ItemAttributes> {
    using T = game::ItemScriptableObject::ItemAttributes;
    static constexpr std::pair<T, const char*> values[] = {
        {T::None, "None"},   {T::Smeltable, "Smeltable"}, {T::Ignore, "Ignore"}, {T::ShopExclude, "ShopExclude"},
        {T::IsKey, "IsKey"}, {T::IsGem, "IsGem"},         {T::IsIngot, "IsIngot"},
    };
};

// Attributes in content: a list of flag names (["Smeltable", "ShopExclude"]),
// one name, or the number.
template <>
struct engine::FieldTraits<game::ItemScriptableObject::ItemAttributes> {
    using T = game::ItemScriptableObject::ItemAttributes;
    // Collects the bits in a local and assigns them at the end, so an unknown name leaves the
    // field as it was. ["Smeltable", "ShopExclude"] gives 1 | 4 = 5, and an empty list gives None.
    static void Read(FieldVisitor& v, const std::string& f, JsonView j, T& out) {
        if (j.IsInteger()) {
            // A number is taken as the raw bits, without a check against the named flags.
            out = static_cast<T>(static_cast<int>(j.Int()));
            return;
        }
        if (!j.IsString() && !j.IsArray()) return v.Error(f, "expected a list of attribute names");
        // A lone string is handled as a list of one, so both forms share the loop.
        const size_t count = j.IsString() ? 1 : j.Size();
        int bits = 0;
        for (size_t i = 0; i < count; ++i) {
            JsonView name = j.IsString() ? j : j[i];
            T flag{};
            if (!name.IsString() || !EnumFromName(name.String(), flag))
                return v.Error(f, "unknown attribute " + name.Dump());
            bits |= static_cast<int>(flag);
        }
        out = static_cast<T>(bits);
    }
    // The output is a list whatever form was read: 5 becomes ["Smeltable", "ShopExclude"]. None is
    // skipped, so a value without flags gives an empty list.
    static void Write(T value, JsonSlot out) {
        out.MakeArray();
        for (auto& [flag, n] : EnumNames<T>::values)
            if (static_cast<int>(flag) != 0 && (static_cast<int>(value) & static_cast<int>(flag))) out.Append().SetString(n);
    }
};
