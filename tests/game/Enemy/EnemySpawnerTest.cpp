/*
 * Checks how many creatures the spawner creates, where it puts them and in what state they begin.
 * The two static helpers are tested on plain numbers; the other tests run in a small world, where
 * the fixture links one creature type to a spawn table, the table to a cave and the cave to
 * LevelManager. Where a count or position depends on chance, the random draws are queued first, so
 * the result is exact. A request then goes through SetupEnemies or SpawnEnemies, and the outcome
 * is read back from the spawner's child objects.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/nav/NavMesh.h"
#include "game/Enemy/EnemySpawnData.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Enemy/ManualEnemySpawnData.h"
#include "game/Enemy/Projectile.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Unlockables/PotionSO.h"

using namespace creature_test;
using game::EnemySpawner;

namespace {

class EnemySpawnerTest : public CreatureFixture {
protected:
    EnemySpawner* spawner = nullptr;
    game::IntVariable floor;
    game::CaveDataScriptableObject cave;
    game::EnemySpawnRatesScriptableObject table;
    Attr* walker = nullptr;

    // LevelManager holds the cave in a static pointer, so it is aimed at this fixture's own cave
    // before the spawner is created. Equal weights {10, 10} keep the walker at weight 10 whatever
    // the floor.
    EnemySpawnerTest() {
        walker = Type();
        table.spawnRates = {{walker, {10, 10}}};
        cave.enemySpawnRates = &table;
        game::LevelManager::CaveData = &cave;
        engine::GameObject* go = world().Instantiate(game::CreatureTemplates::EnemySpawner());
        spawner = go->GetComponent<EnemySpawner>();
        spawner->defaultTarget = target->transform();
        spawner->floorNumber = &floor;
        spawner->enemyPotion = nullptr;
        spawner->distanceFromSpawn = 1;
    }
    // Creatures are found as children of the spawner, in child order. Those already marked for
    // destruction are left out, since they can remain in the hierarchy until the world steps.
    std::vector<Enemy*> Spawned() const {
        std::vector<Enemy*> out;
        for (engine::Transform* t : spawner->transform()->children())
            if (auto* e = t->gameObject()->GetComponent<Enemy>(); e && !t->gameObject()->IsDestroyPending()) out.push_back(e);
        return out;
    }
};

TEST(EnemySpawnCounts, TheRangeGrowsWithTheFloorLowEndUnclampedHighEndClamped) {
    struct Case {
        int floor;
        float lo, hi;
    };
    // Floor 30 of 20 is a fraction of 1.5. The low end runs on to 2 + 6 * 1.5 = 11, past its own
    // 8, while the high end would reach 4 + 8 * 1.5 = 16 and stops at 12.
    for (Case c : {Case{0, 2, 4}, Case{10, 5, 8}, Case{20, 8, 12}, Case{30, 11, 12}}) {
        SCOPED_TRACE(c.floor);
        engine::Vector2 r = EnemySpawner::SpawnCountRange({2, 4}, {8, 12}, static_cast<float>(c.floor) / 20.0f);
        EXPECT_FLOAT_EQ(r.x, c.lo);
        EXPECT_FLOAT_EQ(r.y, c.hi);
    }
}

TEST(EnemySpawnCounts, WeightsShiftWithTheFloorAndTruncate) {
    struct Case {
        engine::Vector2Int weights;
        float fraction;
        int weight;
    };
    // A weight range of {0, 1} still gives 0 at 0.95 and becomes 1 only at the full fraction. At
    // 1.5 the weight stays at 10 instead of going on to 15.
    const Case cases[] = {{{0, 10}, 0, 0},   {{0, 10}, 0.5f, 5}, {{0, 10}, 1, 10}, {{0, 10}, 1.5f, 10},
                          {{10, 10}, 0.5f, 10}, {{0, 1}, 0.95f, 0}, {{0, 1}, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(EnemySpawner::SpawnWeight(c.weights, c.fraction), c.weight);
    }
}

TEST_F(EnemySpawnerTest, TheDrawRoundsHalfToEvenTwiceAroundThePotion) {
    game::PotionSO potion;
    struct Case {
        float draw;
        float potionValue;
        size_t spawned;
    };
    // 2.5 rounds to 2 and 3.5 to 4 before the potion multiplies. With a potion of 1.5 the product
    // is rounded again: 3 * 1.5 = 4.5 gives 4, and 5 * 1.5 = 7.5 gives 8.
    const Case cases[] = {{2.5f, 1, 2}, {3.5f, 1, 4}, {3, 1.5f, 4}, {5, 1.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        random().PushFloat(c.draw);
        // The four tiers get the same value, so the result does not depend on which one is in
        // force.
        potion.potionTierValues = {c.potionValue, c.potionValue, c.potionValue, c.potionValue};
        spawner->enemyPotion = &potion;
        spawner->SetupEnemies();
        EXPECT_EQ(Spawned().size(), c.spawned);
        // Removes this case's creatures so that the next count starts from none; the Step carries
        // the destruction out.
        spawner->OnLevelReset();
        Step();
    }
}

TEST_F(EnemySpawnerTest, AFloorWithoutCreaturesGetsNone) {
    game::GenerationSettingsScriptableObject settings;
    settings.spawnEnemies = false;
    game::LevelManager::LevelSettings = &settings;
    spawner->SetupEnemies();
    EXPECT_TRUE(Spawned().empty());
    // The settings object is a local, so the static pointer has to be dropped before it goes out
    // of scope.
    game::LevelManager::LevelSettings = nullptr;
}

TEST_F(EnemySpawnerTest, NothingSpawnsWithoutADefaultTarget) {
    spawner->defaultTarget = nullptr;
    spawner->SpawnEnemies(3);
    EXPECT_TRUE(Spawned().empty());
}

TEST_F(EnemySpawnerTest, AFixedPointRequestPutsAllAtOnePointEachForcedWhenAsked) {
    int told = 0;
    game::EnemySpawnData data(3, {{walker, 1}}, nullptr, game::EnemySpawnSpread::Random, 0, 0, [&](Enemy*) { ++told; }, true);
    spawner->SpawnEnemies(game::ManualEnemySpawnData(Cell(8, 5), data));
    auto spawned = Spawned();
    ASSERT_EQ(spawned.size(), 3u);
    for (Enemy* e : spawned) {
        EXPECT_LT(Vector3::Distance(e->transform()->position(), Cell(8, 5)), 0.01f);
        // No step has run since the request, so the chase comes from the forcing flag and not from
        // the creature noticing its target.
        EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Chase);
    }
    EXPECT_EQ(told, 3);
}

TEST_F(EnemySpawnerTest, ASpreadRequestIgnoresItsCallbackAndForcing) {
    int told = 0;
    // Same callback and forcing flag as in the fixed-point request, but passed without the
    // ManualEnemySpawnData wrapper, which selects the other overload.
    game::EnemySpawnData data(2, {{walker, 1}}, nullptr, game::EnemySpawnSpread::Random, 0, 0, [&](Enemy*) { ++told; }, true);
    spawner->SpawnEnemies(data);
    auto spawned = Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    for (Enemy* e : spawned) EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Idle);
    EXPECT_EQ(told, 0);
}

class WideSpawnerTest : public EnemySpawnerTest {};

TEST_F(WideSpawnerTest, HorizontalColumnsAreEvenlySpacedAndKeepTheLastAcceptableDraw) {
    // 42 cells wide: columns at x = -20, -10, 0 and 10. The first falls on
    // the border rock and gets no creature.
    game::CreatureTestFloor::InstallGrid(42, 16, {}, {1, 1});
    // Column 1: its last two draws leave the grid, so the eighth stands.
    for (int column = 0; column < 4; ++column)
        for (int draw = 0; draw < 10; ++draw) random().PushFloat(column == 1 && draw >= 8 ? 20.0f : static_cast<float>(draw - 4));
    game::EnemySpawnData data(4, {{walker, 1}}, nullptr, game::EnemySpawnSpread::Horizontal, 0, 0, nullptr, false);
    spawner->SpawnEnemies(data);
    auto spawned = Spawned();
    ASSERT_EQ(spawned.size(), 3u);
    const float xs[] = {-10, 0, 10};
    // Each column uses up ten draws, the one on the rock included. Draw 9 has the value 9 - 4 = 5,
    // which is the z of the last two creatures. In column 1 draws 8 and 9 are 20, outside a grid
    // 16 deep, so draw 7 stands with 7 - 4 = 3.
    const float zs[] = {3, 5, 5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(spawned[i]->transform()->position().x, xs[i], 0.01f);
        EXPECT_NEAR(spawned[i]->transform()->position().z, zs[i], 0.01f);
    }
}

TEST_F(EnemySpawnerTest, CreaturesSpawnedDuringTheFreezeStartFrozen) {
    spawner->TimeFreeze();
    spawner->SpawnEnemies(1, walker);
    ASSERT_EQ(Spawned().size(), 1u);
    EXPECT_TRUE(Spawned()[0]->TimeFrozen());
    spawner->TimeUnfreeze();
    EXPECT_FALSE(Enemy::GlobalEnemiesFrozen);
    spawner->SpawnEnemies(1, walker);
    // Index 1 is the later child, spawned after the freeze was lifted.
    EXPECT_FALSE(Spawned()[1]->TimeFrozen());
}

TEST_F(EnemySpawnerTest, AFloorResetRemovesTheCreaturesAndLiveShots) {
    spawner->SpawnEnemies(2, walker);
    // The shot is placed straight into the world and not through the spawner, so the reset has to
    // reach beyond the spawner's own creatures.
    world().Instantiate(game::CreatureTemplates::Shot(), Cell(5, 5), {});
    spawner->OnLevelReset();
    Step();
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(world().FindObjectsOfType<game::Projectile>().empty());
}

TEST_F(EnemySpawnerTest, ACellWithoutMeshIsSkippedWithAWarning) {
    engine::NavMesh::RemoveAllData();
    spawner->SpawnEnemies(2, walker);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_TRUE(log().Contains("one creature is skipped"));
}

}  // namespace
