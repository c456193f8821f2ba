/*
 * Checks the shipped creature content against the save record and the caves, then writes kill
 * counts and unlock flags to a save and reads them back. Both tests work on the loaded GameData
 * asset, whose two lists hold pointers to the same variables the creature types refer to. That
 * link is what makes a kill end up in the save, so the first test verifies it for each type.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"
#include "game/Enemy/BugAttributesScriptableObject.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace game;
using Attr = EnemyAttributesScriptableObject;

namespace {

// The temporary directory gives the save files a place of their own for the length of a test.
class CreatureContentTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
};

TEST_F(CreatureContentTest, EveryCaveHasItsCreaturesAndBugsAndEveryTypeIsKeptByTheSaveRecord) {
    LoadGameContent();
    auto& reg = engine::AssetRegistry::Get();
    auto types = reg.LoadAll<Attr>("Scriptable Objects/Enemies/Attributes");
    auto* g = reg.Find<GameData>("GameData");
    ASSERT_TRUE(g);
    // Equal sizes catch a type added without its two entries in the record, and the lookups in the
    // loop catch a type that points at a variable the record does not hold.
    ASSERT_EQ(g->enemyKillCounts.size(), types.size());
    ASSERT_EQ(g->enemyUnlocks.size(), types.size());
    // The sets compare addresses, not values: an equal count in a different variable would not be
    // saved.
    std::set<IntVariable*> kills(g->enemyKillCounts.begin(), g->enemyKillCounts.end());
    std::set<BoolVariable*> unlocks(g->enemyUnlocks.begin(), g->enemyUnlocks.end());
    std::set<Attr::PassiveBehaviour> behaviours;
    std::set<Attr::Aggression> aggressions;
    bool hides = false, multi = false, exploding = false;
    for (Attr* t : types) {
        SCOPED_TRACE(t->name);
        EXPECT_TRUE(kills.count(t->killCount));
        EXPECT_TRUE(unlocks.count(t->unlocked));
        EXPECT_FALSE(t->EnemyName().empty());
        EXPECT_TRUE(t->enemyAnimationController);
        behaviours.insert(t->passiveBehaviour);
        aggressions.insert(t->aggression);
        // Collected over all types, so it is enough that one of them has the trait. This shows
        // that each branch of the behaviour is in use by real content.
        hides |= t->hideDuringChase;
        multi |= t->rangedMultiShoot;
        exploding |= t->rangedProjectileExplodeOnImpact;
    }
    // Counts distinct values, so the types together have to cover four passive behaviours and
    // three levels of aggression, however many types share one.
    EXPECT_EQ(behaviours.size(), 4u);
    EXPECT_EQ(aggressions.size(), 3u);
    EXPECT_TRUE(hides && multi && exploding);
    for (const char* cave : {"Default", "Dungeon", "Jungle", "Frozen", "Lava"}) {
        SCOPED_TRACE(cave);
        auto* data = reg.Find<CaveDataScriptableObject>(std::string("Cave Data ") + cave);
        ASSERT_TRUE(data);
        ASSERT_TRUE(data->enemySpawnRates);
        std::set<Attr::MovementTypes> moves;
        // A cave may list many creatures. Only the number of different movement types matters
        // here, and a table of walkers alone would give 1.
        for (const auto& s : data->enemySpawnRates->spawnRates) moves.insert(s.attributes->movementType);
        EXPECT_EQ(moves.size(), 3u);  // a walker, a flyer and a hopper
        ASSERT_EQ(data->bugs.size(), 2u);
        EXPECT_NE(data->bugs[0]->bugType, data->bugs[1]->bugType);
    }
    ASSERT_TRUE(engine::Localization::Get().LoadDirectory(std::string(QUELMIRE_CONTENT_DIR) + "/locales"));
    // Comes after the loop, so the names checked there were read in the locale that was active
    // before. EnemyName follows the selected locale, and the slime turns from its default name
    // into the German one.
    engine::Localization::Get().SelectLocale("de");
    EXPECT_EQ(reg.Find<Attr>("Enemy Slime")->EnemyName(), "Schleim");
}

TEST_F(CreatureContentTest, KillsAndMetFlagsSurviveASaveRoundTrip) {
    LoadGameContent();
    auto* g = engine::AssetRegistry::Get().Find<GameData>("GameData");
    ASSERT_TRUE(g);
    g->LoadGame();
    for (size_t i = 0; i < g->enemyKillCounts.size(); ++i) {
        // Gives 1, 4, 7 and so on: never zero and never the same twice, so a lost count and two
        // swapped ones both show up after loading.
        g->enemyKillCounts[i]->SetValue(static_cast<int>(i * 3 + 1));
        g->enemyUnlocks[i]->SetValue(i % 2 == 0);
    }
    ASSERT_TRUE(g->SaveGame());
    for (size_t i = 0; i < g->enemyKillCounts.size(); ++i) {
        // Wipes the values in memory, so that whatever is found after the load can only have come
        // from the file. Without this the test would pass even if nothing was written.
        g->enemyKillCounts[i]->SetValue(0);
        g->enemyUnlocks[i]->SetValue(false);
    }
    g->LoadGame();
    for (size_t i = 0; i < g->enemyKillCounts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g->enemyKillCounts[i]->Value(), static_cast<int>(i * 3 + 1));
        EXPECT_EQ(g->enemyUnlocks[i]->Value(), i % 2 == 0);
    }
}

}  // namespace
