// Drops: piles, bursts toward or away from the player, the look-ahead at
// walls, the pickup delay and flight, and the clean-ups.
#include "TileFixture.h"
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/Loot/Inventory.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace tile_test {
namespace {

// Uses a small walled cave and a drop template that reads the player's position from this fixture,
// so a test moves the player by setting one variable. Where the player stands when a drop spawns
// decides how it bursts.
class DropsTest : public TileTest {
protected:
    DropsTest() {
        manager = UseLootManager();
        // Copied into the build function as a pointer, because the template is still used after
        // this constructor has returned.
        auto* target = &player;
        manager->itemObject = game::TemplateRegistry::Register(engine::Template{"TestDrop", [target](engine::GameObject& root) {
            game::CaveTemplates::BuildDrop(root);
            root.GetComponent<game::LootObject>()->playerPosition = target;
        }});
        gem.itemId = "gem";
        gem.itemSprite = "Gem";
        gem.playerInventory = &inventory;
        coin.coinCount = &coins;
        MakeGrid({"#########", "#.......#", "#.......#", "#.......#", "#########"});
    }
    game::LootObject* Drop(engine::Vector3 at, game::ILoot* loot, int count) {
        return manager->SpawnObject(at, loot, count, 0, 0);
    }
    game::LootManager* manager = nullptr;
    game::ItemScriptableObject gem;
    game::Inventory inventory;
    game::IntVariable coins;
    game::Vector3Variable player;
};

// Piles hold up to 20 coins until there are ten piles, then they grow. Each pile gets the count
// divided by the piles, rounded up: 25 makes 2 piles of 13, and 201 makes 10 of 21. A coinstone
// makes more piles, so 1 coin becomes 5 piles of 1.
TEST_F(DropsTest, CoinsSplitIntoPilesAndItemsDropWhole) {
    struct Case {
        int coins;
        bool coinstone;
        int piles;
        int each;
    };
    const Case cases[] = {{1, false, 1, 1}, {20, false, 1, 20}, {25, false, 2, 13}, {200, false, 10, 20},
                          {201, false, 10, 21}, {1, true, 5, 1}, {25, true, 10, 3}, {0, false, 0, 0}};
    for (const Case& c : cases) {
        // Drops of the case before would otherwise be counted again.
        manager->activeObjects.clear();
        game::LootTableScriptableObject::LootDictionary loot;
        loot[&coin] = c.coins;
        loot[&gem] = 4;
        manager->SpawnLoot({1, 0, 1}, loot, 0.33f, 0, c.coinstone);
        int coinPiles = 0, gems = 0;
        for (auto& d : manager->activeObjects) {
            if (d->lootData.lootType == &coin) {
                ++coinPiles;
                EXPECT_EQ(d->lootData.lootCount, c.each) << c.coins;
            } else {
                gems += d->lootData.lootCount;
            }
        }
        EXPECT_EQ(coinPiles, c.piles) << c.coins << (c.coinstone ? " coinstone" : "");
        EXPECT_EQ(gems, 4) << c.coins;
    }
}

TEST_F(DropsTest, ADropNearThePlayerBurstsTowardItAndFliesInAfterItsDelay) {
    player.SetValue({2, 0.25f, 0});
    // Spread, spread, the turn off the player direction, the speed.
    random().PushFloats({0, 0, 30, 2});
    game::LootObject* d = Drop({0, 0, 0}, &gem, 2);
    ASSERT_NE(d, nullptr);
    const engine::Vector3 v = d->spawnStartVelocity;
    EXPECT_NEAR(v.y, 0, 1e-5f);
    // The player lies along x, so the angle in the ground plane is the queued turn itself.
    EXPECT_NEAR(std::atan2(v.z, v.x) * engine::Mathf::Rad2Deg, 30, 1e-3f);
    EXPECT_NEAR(v.magnitude(), 2, 1e-5f);
    // Stops one frame before the 0.25 second delay ends; the origin stays zero until the flight
    // starts.
    StepSeconds(0.25f - kFrame);
    EXPECT_EQ(d->pickupOrigin, engine::Vector3{}) << "still waiting for its delay";
    Step();
    EXPECT_NE(d->pickupOrigin, engine::Vector3{});
    const float distance = engine::Vector3::Distance(d->pickupOrigin, player.Value());
    EXPECT_NEAR(d->pickupLength, distance / 2.5f, 1e-5f);
    StepSeconds(d->pickupLength + 2 * kFrame);
    EXPECT_EQ(inventory.InventoryDictionary["gem"].count, 2);
}

// The player is about 42 units away, out of reach, so the drop comes to rest at its level.
TEST_F(DropsTest, AFarDropBurstsUpAndWaitsForThePlayer) {
    player.SetValue({-30, 0, -30});
    game::LootObject* d = Drop({0, 0, 0}, &gem, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->spawnStartVelocity.y, 0);
    StepSeconds(3);
    EXPECT_FALSE(d->Collected());
    EXPECT_NEAR(d->transform()->localPosition.y, d->yLevel, 1e-4f);
    player.SetValue(d->transform()->position() + engine::Vector3{1, 0, 0});
    // The drop is destroyed on collection, so a handle can tell that it is gone where the raw
    // pointer could not.
    engine::Handle<game::LootObject> handle(d);
    // One unit at 2.5 units a second is a flight of about 0.4 seconds, well inside this wait.
    StepSeconds(1);
    EXPECT_FALSE(handle) << "collected and gone";
    EXPECT_EQ(inventory.InventoryDictionary["gem"].count, 1);
}

TEST_F(DropsTest, ABurstTowardAWallMakesNoHeadwayButStillFalls) {
    // The drop starts beside the top wall and bursts straight at it.
    const engine::Vector3 at = LevelManager::GetWorldPosition(4, 3);
    player.SetValue(at + engine::Vector3{0, 0, 2});
    random().PushFloats({0, 0, 0, 3});
    game::LootObject* d = Drop(at, &gem, 1);
    ASSERT_NE(d, nullptr);
    // Keeps the pickup flight from moving the drop during the ten frames.
    d->pickupDelay = 100;
    Step(10);
    EXPECT_NEAR(d->transform()->position().z, at.z, 1e-5f);
    EXPECT_NEAR(d->transform()->position().x, at.x, 1e-5f);
}

// With the clock stopped and no distance to cover, elapsed time and flight length are both zero,
// so progress cannot be had by dividing one by the other. The drop must still be collected.
TEST_F(DropsTest, AFrozenClockStillCollectsAZeroLengthFlight) {
    player.SetValue({0, 0.5f, 0});
    game::LootObject* d = Drop({0, 0, 0}, &gem, 1);
    ASSERT_NE(d, nullptr);
    d->pickupDelay = 0;
    engine::Time::timeScale = 0;
    Step();
    // The time scale is static, so it is put back for the tests that follow.
    engine::Time::timeScale = 1;
    EXPECT_EQ(inventory.InventoryDictionary["gem"].count, 1);
}

// Collecting pays out although the player is far away, while deleting pays nothing, so the count
// stays at 3.
TEST_F(DropsTest, SceneLoadsRemoveDropsAndANewFloorCollectsThem) {
    player.SetValue({-30, 0, -30});
    game::LootObject* lying = Drop({0, 0, 0}, &gem, 3);
    ASSERT_NE(lying, nullptr);
    manager->CollectActiveLoot();
    EXPECT_EQ(inventory.InventoryDictionary["gem"].count, 3);
    EXPECT_TRUE(manager->activeObjects.empty());
    Step();
    Drop({0, 0, 0}, &gem, 1);
    manager->DeleteLoot();
    Step();
    EXPECT_TRUE(manager->activeObjects.empty());
    EXPECT_EQ(inventory.InventoryDictionary["gem"].count, 3);
}

TEST_F(DropsTest, LoadingASceneRemovesEveryDropStillLyingOrFlying) {
    world().RegisterScene("Next", [] {});
    player.SetValue({-30, 0, -30});
    engine::Handle<game::LootObject> lying(Drop({0, 0, 0}, &gem, 1));
    player.SetValue({0, 0, 0});
    engine::Handle<game::LootObject> flying(Drop({1, 0, 0}, &gem, 1));
    // The second drop spawned near the player, and 0.3 seconds is past its delay but short of its
    // arrival.
    StepSeconds(0.3f);
    ASSERT_TRUE(lying && flying);
    world().LoadScene("Next");
    Step(2);
    EXPECT_FALSE(lying);
    EXPECT_FALSE(flying);
    EXPECT_TRUE(manager->activeObjects.empty());
    EXPECT_NE(game::LootManager::Instance(), nullptr) << "the manager itself stays";
}

}  // namespace
}  // namespace tile_test
