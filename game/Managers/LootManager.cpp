/*
 * Builds a static registry of loot assets and turns rolled loot into drops in the scene. Awake
 * claims the singleton, publishes the manager's reset list and runs LoadAllItems, which fills the
 * id table and rarity lists that the static lookups read. SpawnLoot splits coins into piles and
 * passes each drop to SpawnObject, which records it in activeObjects until DeleteLoot or
 * CollectActiveLoot empties that list. Lookups that need configured data go through Instance() and
 * return null or false when no manager is live.
 */
#include "game/Managers/LootManager.h"
#include "engine/scene/PersistentSingleton.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Interfaces/IPowerupLoot.h"
#include "engine/core/Random.h"
#include "game/Loot/Coin.h"
#include "game/Loot/LootObject.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Variables/BoolVariable.h"
#include "game/Saving/GameData.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/FloatVariable.h"

namespace game {

// The static list references in the class, such as CommonLoot, alias members of this object, so
// clearing a list here also empties what they show.
LootManager::Registry LootManager::registry;

QUELMIRE_STATIC_RESET(LootManager) { LootManager::ResetStatics(); }

// Drops the registry's pointers without deleting the assets behind them. Unlike LoadAllItems, it
// also forgets the live manager and its reset list.
void LootManager::ResetStatics() {
    registry.lootScriptableObjects.clear();
    for (ItemList* list : {&registry.JunkLoot, &registry.CommonLoot, &registry.RareLoot, &registry.EpicLoot,
                           &registry.LegendaryLoot, &registry.TranscendedLoot, &registry.allItems})
        list->clear();
    registry.staticManualReset = nullptr;
    registry.instance = nullptr;
}

Coin* LootManager::GetCoinObject() {
    LootManager* live = Instance();
    return live ? live->coinObject : nullptr;
}

// Returns a fresh vector of pointers, so a caller may reorder or trim it without touching the
// registry.
std::vector<ILoot*> LootManager::LootScriptableObjects() {
    std::vector<ILoot*> out;
    out.reserve(registry.lootScriptableObjects.size());
    for (auto& [id, loot] : registry.lootScriptableObjects) out.push_back(loot);
    return out;
}

namespace {

// Maps a rarity to its registry list. Junk falls to the default and gives null, so callers must
// test the result.
LootManager::ItemList* ListOfRarity(ItemScriptableObject::ItemRarities rarity) {
    using R = ItemScriptableObject::ItemRarities;
    switch (rarity) {
        case R::Common: return &LootManager::registry.CommonLoot;
        case R::Rare: return &LootManager::registry.RareLoot;
        case R::Epic: return &LootManager::registry.EpicLoot;
        case R::Legendary: return &LootManager::registry.LegendaryLoot;
        case R::Transcended: return &LootManager::registry.TranscendedLoot;
        default: return nullptr;
    }
}

// Adds under an id unless it is taken; a taken id is an authoring error and
// the first asset keeps it.
bool Register(const std::string& id, ILoot* loot, const engine::DataAsset* asset) {
    // ordered_map keeps insertion order, which gives LootScriptableObjects its order, but find
    // scans entry by entry, so the cost of a lookup grows with the table.
    auto& table = LootManager::registry.lootScriptableObjects;
    auto it = table.find(id);
    if (it != table.end()) {
        // A cross-cast from the loot interface to the asset base, needed to reach the name for the
        // message; "?" stands in when the cast fails.
        auto* first = dynamic_cast<engine::DataAsset*>(it->second);
        engine::Log::Error("Duplicate loot id '" + id + "' in '" + asset->name + "' (already used by '" +
                           (first ? first->name : std::string("?")) + "'); keeping the first");
        return false;
    }
    table.emplace(id, static_cast<ILoot*>(loot));
    return true;
}

}  // namespace

// Rebuilds the registry from the assets in LootFolder. Being static, it also runs with no live
// manager, in which case the manual resets at the end are skipped.
void LootManager::LoadAllItems() {
    engine::Log::Info("load");
    registry.allItems.clear();
    registry.lootScriptableObjects.clear();
    for (ItemList* list : {&registry.CommonLoot, &registry.RareLoot, &registry.EpicLoot, &registry.LegendaryLoot,
                           &registry.TranscendedLoot})
        list->clear();

    auto& assets = engine::AssetRegistry::Get();
    ItemList items = assets.LoadAll<ItemScriptableObject>(LootFolder);
    // Sorting comes before registration because the first asset to claim an id keeps it: of two
    // items sharing an id, the one with the lower sortOrder wins, then the lower rarity value,
    // then the earlier name. The same order carries over to allItems and the rarity lists.
    std::stable_sort(items.begin(), items.end(), [](const ItemScriptableObject* a, const ItemScriptableObject* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        if (a->itemRarity != b->itemRarity) return a->itemRarity < b->itemRarity;
        return a->name < b->name;
    });
    for (ItemScriptableObject* item : items) {
        // Ignored items are skipped before Register, so they don't occupy an id.
        if (item->HasAttribute(ItemScriptableObject::ItemAttributes::Ignore)) continue;
        if (!Register(item->itemId, item, item)) continue;
        registry.allItems.push_back(item);
        // An item whose rarity has no list, such as Junk, can still be found by id and in
        // allItems.
        if (ItemList* list = ListOfRarity(item->itemRarity)) list->push_back(item);
    }

    // Three views of one asset, kept so the casts are done once: the name for errors, the powerup
    // id for sorting and the loot pointer for the table.
    struct Powerup {
        engine::DataAsset* asset;
        IPowerupLoot* powerup;
        ILoot* loot;
    };
    std::vector<Powerup> powerups;
    // Powerups share no asset type to load by, so the folder's data assets are all loaded and
    // those implementing both interfaces are kept. Items are already in the table, so an item wins
    // over a powerup with the same id.
    for (engine::DataAsset* a : assets.LoadAll<engine::DataAsset>(LootFolder)) {
        auto* p = dynamic_cast<IPowerupLoot*>(a);
        auto* loot = dynamic_cast<ILoot*>(a);
        if (p && loot) powerups.push_back({a, p, loot});
    }
    std::stable_sort(powerups.begin(), powerups.end(),
                     [](const Powerup& a, const Powerup& b) { return a.powerup->PowerupId() < b.powerup->PowerupId(); });
    std::vector<IPowerupLoot*> registered;
    for (auto& p : powerups)
        if (Register(p.powerup->PowerupId(), p.loot, p.asset)) registered.push_back(p.powerup);
    // Resets only stat powerups that got into the table; one rejected for a duplicate id is left
    // as it was.
    for (IPowerupLoot* p : registered)
        if (p->IsStatPowerup()) p->ResetPowerup();

    // Points into the live manager's manualReset, so Awake must set it before this call. Entries
    // without a variable are skipped.
    if (registry.staticManualReset)
        for (auto& [variable, value] : *registry.staticManualReset)
            if (variable) variable->SetValue(value);
}

ILoot* LootManager::GetLootScriptableObject(const std::string& itemID) {
    auto it = registry.lootScriptableObjects.find(itemID);
    return it != registry.lootScriptableObjects.end() ? it->second : nullptr;
}

// Null for an unknown id and also for a powerup's id, since the cast fails on loot that isn't an
// item.
ItemScriptableObject* LootManager::GetItemScriptableObject(const std::string& itemID) {
    return dynamic_cast<ItemScriptableObject*>(GetLootScriptableObject(itemID));
}

const LootManager::ItemList* LootManager::GetItemsOfRarity(Rarity rarity) {
    return ListOfRarity(rarity);
}

// Filters a rarity list by cave and, when shopOnly is set, by the ShopExclude attribute. Registry
// order is kept, and a rarity without a list gives an empty result.
LootManager::ItemList LootManager::GetAvailableItemsOfRarity(Rarity rarity, bool shopOnly) {
    ItemList out;
    const ItemList* list = GetItemsOfRarity(rarity);
    if (!list) return out;
    using Cave = LevelManager::CaveVariants;
    for (ItemScriptableObject* item : *list) {
        if (shopOnly && item->HasAttribute(ItemScriptableObject::ItemAttributes::ShopExclude)) continue;
        switch (item->itemLocation) {
            case Cave::Default:
            case Cave::All: out.push_back(item); break;
            case Cave::Dungeon:
            case Cave::Jungle:
            case Cave::Frozen:
            case Cave::Lava:
                // Items tied to one cave need its unlock in the save record; without a live
                // manager or game data they are withheld.
                if (IsCaveUnlocked(item->itemLocation)) out.push_back(item);
                break;
            default: break;
        }
    }
    return out;
}

UnlockableSO* LootManager::GetUnlockable(StatSO::StatTypes type) {
    LootManager* live = Instance();
    if (!live) return nullptr;
    for (auto& [unlockable, stat] : live->unlockables)
        if (stat == type) return unlockable;
    return nullptr;
}

// A value outside the enum gives opaque black.
engine::Color LootManager::GetRarityColor(Rarity rarity) const {
    switch (rarity) {
        case Rarity::Junk: return junkColor;
        case Rarity::Common: return commonColor;
        case Rarity::Rare: return rareColor;
        case Rarity::Epic: return epicColor;
        case Rarity::Legendary: return legendaryColor;
        case Rarity::Transcended: return transcendedColor;
    }
    return engine::Color{0, 0, 0, 1};
}

// Because each pile is rounded up, the total can exceed the input: 21 coins give ceil(10 * 20 /
// 199) = 2 piles of 11, so 22 coins. From a coinstone the same 21 make 10 piles of 3, so 30.
LootManager::CoinPiles LootManager::SplitCoins(int coins, bool isCoinstone) {
    if (coins <= 0) return {};
    // Float arithmetic as everywhere in the economy: 1..20 coins make one
    // pile, 200 or more make ten.
    int piles = static_cast<int>(std::ceil(10.0f * engine::Mathf::Clamp01(static_cast<float>(coins - 1) / 199.0f)));
    // One coin makes the clamped fraction 0 and so 0 piles; without this the division below would
    // divide by zero.
    if (piles == 0 && coins == 1) piles = 1;
    if (isCoinstone) piles *= 5;
    int each = static_cast<int>(std::ceil(static_cast<float>(coins) / static_cast<float>(piles)));
    return {piles, each};
}

bool LootManager::IsCaveUnlocked(LevelManager::CaveVariants cave) {
    LootManager* live = Instance();
    return live && live->gameData && live->gameData->IsCaveUnlocked(cave);
}

void LootManager::Awake() {
    // A manager that fails to claim the slot stops here, leaving the registry and reset list of
    // the live one untouched.
    if (!engine::ClaimPersistentSingleton(this, registry.instance)) return;
    registry.lootScriptableObjects.clear();
    registry.staticManualReset = &manualReset;
    LoadAllItems();
    // A configured template takes precedence. Otherwise the cave templates are registered first so
    // that Find can look up the drop.
    if (!itemObject) {
        CaveTemplates::Register();
        itemObject = TemplateRegistry::Find(CaveTemplates::Drop);
    }
}

void LootManager::OnEnable() {
    sceneLoadedSubscription = engine::World::Get().sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) {
        // A manager that lost the singleton claim may be subscribed too, so only the live one
        // clears its drops.
        if (Instance() == this) DeleteLoot();
    });
}

// Assigning an empty subscription releases the old one, so the callback's captured this isn't used
// while disabled.
void LootManager::OnDisable() { sceneLoadedSubscription = {}; }

// Entries without a type are skipped. Other loot becomes one drop carrying the whole count, while
// coins become several, scattered 1.5 times as wide and with a pickup delay 1.5 times as long.
void LootManager::SpawnLoot(engine::Vector3 position, const LootTableScriptableObject::LootDictionary& loot,
                            float spread, float overridePickupDelay, bool isCoinstone) {
    for (auto& [type, count] : loot) {
        if (!type) continue;
        if (!dynamic_cast<Coin*>(type)) {
            SpawnObject(position, type, count, spread, overridePickupDelay);
            continue;
        }
        const CoinPiles piles = SplitCoins(count, isCoinstone);
        for (int i = 0; i < piles.piles; ++i)
            SpawnObject(position, type, piles.coinsPerPile, spread * 1.5f, overridePickupDelay * 1.5f);
    }
}

// Places one drop at a random offset within a square reaching spread to each side in x and z, at
// unchanged height. loot must not be null, as its icon is read. Returns null when no drop could be
// made.
LootObject* LootManager::SpawnObject(engine::Vector3 position, ILoot* loot, int count, float spread,
                                     float overridePickupDelay) {
    const float dx = engine::Random::Range(-spread, spread);
    const float dz = engine::Random::Range(-spread, spread);
    if (!itemObject) {
        engine::Log::Error("LootManager has no drop template; the loot is not dropped");
        return nullptr;
    }
    engine::GameObject* go = engine::World::Get().Instantiate(*itemObject, {position.x + dx, position.y, position.z + dz},
                                                              engine::Quaternion{}, transform());
    auto* drop = go ? go->GetComponent<LootObject>() : nullptr;
    if (!drop) {
        engine::Log::Error("The drop template '" + itemObject->name + "' has no LootObject");
        return nullptr;
    }
    // Auto pickup is read once here, so changing the variable later doesn't alter the value this
    // drop was given.
    drop->Spawn(Loot(loot, count), loot->GetIcon(), autoPickupItems && autoPickupItems->Value(), overridePickupDelay);
    activeObjects.emplace_back(drop);
    return drop;
}

// Handles to drops already gone read null and are skipped, as are drops already waiting to be
// destroyed.
void LootManager::DeleteLoot() {
    for (auto& drop : activeObjects)
        if (LootObject* d = drop.Get(); d && !d->IsDestroyPending()) engine::Destroy(d->gameObject());
    activeObjects.clear();
}

// Forgets the drops after picking them up, so a later DeleteLoot won't touch those still on their
// way.
void LootManager::CollectActiveLoot() {
    for (auto& drop : activeObjects)
        if (LootObject* d = drop.Get(); d && !d->Collected() && !d->gameObject()->IsDestroyPending()) d->PickupLoot();
    activeObjects.clear();
}

void LootManager::OnDestroy() {
    // Only the live manager clears these; a duplicate being destroyed must not unhook it.
    // staticManualReset points into this object and would dangle if kept.
    if (Instance() == this) {
        registry.instance = nullptr;
        registry.staticManualReset = nullptr;
    }
}

}  // namespace game
