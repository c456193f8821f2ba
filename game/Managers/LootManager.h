#pragma once
// The process-wide loot registry: every item and powerup by id, the items by
// rarity and in registry order, and the shop's availability rules. The live
// manager is a persistent scene object.
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Unlockables/StatSO.h"

namespace game {

class Coin;
class GameData;
class FloatVariable;
class UnlockableSO;
class ILoot;
class LootObject;
class BoolVariable;

class LootManager : public engine::Behaviour {
public:
    using ItemList = std::vector<ItemScriptableObject*>;
    using Rarity = ItemScriptableObject::ItemRarities;
    static constexpr const char* LootFolder = "Scriptable Objects/Loot";

    // Configured.
    // Float variables put back to a value whenever the registry is built.
    std::vector<std::pair<FloatVariable*, float>> manualReset;
    Coin* coinObject = nullptr;
    // Which unlockable raises which stat; the first match wins.
    std::vector<std::pair<UnlockableSO*, StatSO::StatTypes>> unlockables;
    engine::Color junkColor{0, 0, 0, 0}, commonColor{0, 0, 0, 0}, rareColor{0, 0, 0, 0}, epicColor{0, 0, 0, 0},
        legendaryColor{0, 0, 0, 0}, transcendedColor{0, 0, 0, 0};
    engine::Color yesColor{0, 0, 0, 0}, noColor{0, 0, 0, 0};
    // The save record, read for unlocked caves.
    GameData* gameData = nullptr;
    // The template drops are made from.
    const engine::Template* itemObject = nullptr;
    // True at spawn time: new drops fly to their target once their delay passed.
    BoolVariable* autoPickupItems = nullptr;

    // Every drop spawned since the last scene load (destroyed ones read none).
    std::vector<engine::Handle<LootObject>> activeObjects;

    // The registry, rebuilt by LoadAllItems.
    struct Registry {
        nlohmann::ordered_map<std::string, ILoot*> lootScriptableObjects;
        ItemList JunkLoot, CommonLoot, RareLoot, EpicLoot, LegendaryLoot, TranscendedLoot;
        ItemList allItems;
        const std::vector<std::pair<FloatVariable*, float>>* staticManualReset = nullptr;
        engine::Handle<LootManager> instance;
    };
    static Registry registry;
    static void ResetStatics();

    static inline ItemList& allItems = registry.allItems;
    static inline ItemList& JunkLoot = registry.JunkLoot;
    static inline ItemList& CommonLoot = registry.CommonLoot;
    static inline ItemList& RareLoot = registry.RareLoot;
    static inline ItemList& EpicLoot = registry.EpicLoot;
    static inline ItemList& LegendaryLoot = registry.LegendaryLoot;
    static inline ItemList& TranscendedLoot = registry.TranscendedLoot;

    static LootManager* Instance() { return registry.instance.Get(); }
    void SetInstance() { registry.instance = this; }
    static Coin* GetCoinObject();
    // Every registered loot in registration order: items, then powerups.
    static std::vector<ILoot*> LootScriptableObjects();

    static void LoadAllItems();
    static ILoot* GetLootScriptableObject(const std::string& itemID);
    static ItemScriptableObject* GetItemScriptableObject(const std::string& itemID);
    // The registry list of a rarity; none for Junk or an unknown rarity.
    static const ItemList* GetItemsOfRarity(Rarity rarity);
    static ItemList GetAvailableItemsOfRarity(Rarity rarity, bool shopOnly);
    static UnlockableSO* GetUnlockable(StatSO::StatTypes type);

    engine::Color GetRarityColor(Rarity rarity) const;

    // How a dropped coin count splits: equal piles, each rounded up, five
    // times as many from a coinstone; none for 0 or fewer coins.
    struct CoinPiles {
        int piles = 0;
        int coinsPerPile = 0;
    };
    static CoinPiles SplitCoins(int coins, bool isCoinstone);

    // Drops a rolled loot dictionary: one drop per entry, coins in piles.
    void SpawnLoot(engine::Vector3 position, const LootTableScriptableObject::LootDictionary& loot, float spread,
                   float overridePickupDelay, bool isCoinstone);
    LootObject* SpawnObject(engine::Vector3 position, ILoot* loot, int count, float spread, float overridePickupDelay);
    // Removes every drop (each scene load).
    void DeleteLoot();
    // Collects every drop still lying or flying, so none is left behind in
    // the rock of the next floor.
    void CollectActiveLoot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Subscription sceneLoadedSubscription;
    // Whether the save record has the cave unlocked.
    static bool IsCaveUnlocked(LevelManager::CaveVariants cave);
};

}  // namespace game
