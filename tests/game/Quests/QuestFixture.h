/*
 * Sets up the shared world for quest tests, with a clock that moves only when told to, and offers
 * helpers that build enemies, quests and their target lists. The constructor prepares the save
 * record, the luck stat and the items first, and the helpers then point each new quest at them.
 * The registry creates the assets, and the fixture keeps plain pointers to them.
 */
#pragma once
// Quests on a small record: two caves' worth of creatures and tiles, an
// item, a luck stat, a coin purse and an inventory.
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Quests/EnemyQuest.h"
#include "game/Quests/FloorQuest.h"
#include "game/Quests/SmeltQuest.h"
#include "game/Quests/TilesQuest.h"
#include "game/Saving/GameData.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/TimeVariable.h"
#include "../Loot/LootFixture.h"

namespace quest_test {

class QuestWorld : public economy_test::EconomyWorld {
protected:
    using Cave = game::LevelManager::CaveVariants;

    QuestWorld() {
        auto& r = engine::AssetRegistry::Get();
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::SetSource(clock);
        gameData = r.Create<game::GameData>("GameData");
        gameData->playerInventory = inventory;
        // One flag per cave variant, left at its default. Index 1 is the one a test sets to open
        // the skeleton's cave.
        for (size_t i = 0; i < gameData->unlockedCaves.size(); ++i)
            gameData->unlockedCaves[i] = r.Create<game::BoolVariable>("Cave" + std::to_string(i));
        luck = r.Create<game::StatSO>("Luck");
        // A luck of 1 leaves rewards unscaled, so tests can expect the plain amounts.
        luck->statValues = {1};
        coin->coinItem = Item("coin");
        ingot = Item("ingot");
        ingot->itemName = "Ingot";
        ingot->itemNamePural = "Ingots";
        // Placed after the coin and ingot are created, so that both exist when the items are
        // loaded.
        game::LootManager::LoadAllItems();
        auto* loot = engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        loot->coinObject = coin;
        slime = Enemy("Slime", Cave::Default);
        skeleton = Enemy("Skeleton", Cave::Dungeon);
    }
    // The clock source is global, so it is put back for tests that follow.
    ~QuestWorld() override { engine::Clock::Reset(); }

    // The plural is the name plus "s", as in "Slimes", which the description tests rely on.
    game::EnemyAttributesScriptableObject* Enemy(const std::string& n, Cave cave) {
        auto* e = engine::AssetRegistry::Get().Create<game::EnemyAttributesScriptableObject>("Enemy " + n);
        e->enemyName = n;
        e->namePlural = n + "s";
        e->caveVariant = cave;
        return e;
    }
    // The refresh time is a separate asset named after the quest: "Q0" gets "Q0Refresh". The quest
    // starts out inactive until a test or a draw activates it.
    template <class Q>
    Q* Quest(const std::string& n, std::vector<game::QuestData> selection) {
        auto& r = engine::AssetRegistry::Get();
        auto* q = r.Create<Q>(n);
        q->questSelection = std::move(selection);
        q->playerLuck = luck;
        q->gameData = gameData;
        q->refreshTarget = r.Create<game::TimeVariable>(n + "Refresh");
        return q;
    }
    // Each target becomes one variant paying ten coins a count and no extra item: {5, 1500} gives
    // rewards of 50 and 15000. A weight of 0 keeps an entry out of the weighted draw, and type may
    // be null for quests that need no target, such as floors.
    static game::QuestData Target(game::IQuestable* type, std::vector<int> targets, int weight = 100) {
        game::QuestData d;
        d.type = type;
        d.weight = weight;
        for (int t : targets) d.questVariants.push_back({t, 10 * t, false, nullptr, 0});
        return d;
    }

    std::shared_ptr<engine::ManualClock> clock;
    game::GameData* gameData = nullptr;
    game::StatSO* luck = nullptr;
    game::ItemScriptableObject* ingot = nullptr;
    game::EnemyAttributesScriptableObject *slime = nullptr, *skeleton = nullptr;
};

}  // namespace quest_test
