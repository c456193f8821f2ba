/*
 * Builds the shared starting state for the loot tests: a coin object tied to its counter and an
 * inventory, created in the global asset registry before a test body runs. Item and Float then add
 * assets on demand. Tests that look items up through LootManager create them first and then call
 * LoadAllItems or add a manager, because the lists are built at that moment.
 */
#pragma once
// Small economy: a coin purse, an inventory, a few registered items.
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

namespace economy_test {

class EconomyWorld : public testing_support::TestWorld {
protected:
    using Rarity = game::ItemScriptableObject::ItemRarities;
    using Attr = game::ItemScriptableObject::ItemAttributes;

    EconomyWorld() {
        auto& r = engine::AssetRegistry::Get();
        coins = r.Create<game::IntVariable>("PlayerCoins");
        coin = r.Create<game::Coin>("Coin");
        coin->coinCount = coins;
        inventory = r.Create<game::Inventory>("Inventory");
    }

    // The default folder is one LootManager loads from. Passing another, such as Scriptable
    // Objects/Other, makes an item that the registry leaves out.
    game::ItemScriptableObject* Item(const std::string& id, Rarity rarity = Rarity::Common, Attr attributes = Attr::None,
                                     const std::string& folder = "Scriptable Objects/Loot/Items") {
        auto* item = engine::AssetRegistry::Get().Create<game::ItemScriptableObject>("Item_" + id, folder);
        item->itemId = id;
        item->itemRarity = rarity;
        item->attributes = attributes;
        item->playerInventory = inventory;
        return item;
    }
    game::FloatVariable* Float(const std::string& n, float value) {
        auto* f = engine::AssetRegistry::Get().Create<game::FloatVariable>(n);
        f->value = value;
        return f;
    }

    game::IntVariable* coins = nullptr;
    game::Coin* coin = nullptr;
    game::Inventory* inventory = nullptr;
};

}  // namespace economy_test
