// Minable tiles: hits, the break, its order of effects, and breaking once.
#include "TileFixture.h"

namespace tile_test {
namespace {

TEST_F(TileTest, HitsWearTheTileDownAndTheBreakClearsItsCellOnce) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    ASSERT_NE(cell, nullptr);
    struct Hit {
        float damage;
        float hitPointsAfter;
        size_t breaks;
    };
    const Hit hits[] = {{1, 2, 0}, {1.5f, 0.5f, 0}, {0.5f, 0, 1}, {5, 0, 1}};
    for (const Hit& h : hits) {
        t->OnDamage(h.damage);
        EXPECT_FLOAT_EQ(t->hitPoints, h.hitPointsAfter) << h.damage;
        EXPECT_EQ(broken->size(), h.breaks) << h.damage;
    }
    EXPECT_EQ(cell->Tile, Cell::Tiles::Empty);
    EXPECT_FALSE(LevelManager::Tiles.Contains({2, 1}));
    EXPECT_TRUE(t->disabled);
    EXPECT_EQ(t->transform()->position(), LevelManager::DisabledPosition);
    EXPECT_FALSE(t->CanBeDamaged());
    ASSERT_EQ(broken->size(), 1u);
    EXPECT_EQ((*broken)[0].tile, t);
    EXPECT_EQ((*broken)[0].cell, cell);
    EXPECT_TRUE(LevelManager::HasMined);
}

TEST_F(TileTest, ABrokenTileRefusesEveryHitUntilItIsSetUpAgain) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    t->isOverwrite = true;  // an overwrite stays where it is when broken
    t->DealDamage(cell, 10, false, false);
    ASSERT_EQ(broken->size(), 1u);
    t->DealDamage(cell, 10, false, false);
    t->OnDamage(10);
    t->OnDamageNoChain(10);
    t->OnInteract(cell, 10.0f);
    EXPECT_FALSE(t->CanBeDamaged());
    EXPECT_EQ(broken->size(), 1u);
    t->Init(&rock);
    EXPECT_TRUE(t->CanBeDamaged());
    EXPECT_FLOAT_EQ(t->hitPoints, 3);
}

TEST_F(TileTest, APickaxeHitOnAnEmptiedCellDoesNothing) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    cell->ClearTile();
    t->OnInteract(cell, 100.0f);
    EXPECT_FLOAT_EQ(t->hitPoints, 3);
    EXPECT_TRUE(broken->empty());
}

TEST_F(TileTest, DisableObjectParksOnce) {
    MakeGrid({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    t->DisableObject();
    EXPECT_EQ(t->transform()->position(), LevelManager::DisabledPosition);
    t->transform()->SetPosition({1, 0, 1});
    t->DisableObject();
    EXPECT_EQ(t->transform()->position(), (engine::Vector3{1, 0, 1}));
    EXPECT_FALSE(t->meshRenderer->enabled());
    EXPECT_FALSE(t->col->enabled());
}

}  // namespace
}  // namespace tile_test
