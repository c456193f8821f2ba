/*
 * Checks that a tilemap keeps tile addresses by cell, for negative cells too, and converts between
 * cells and world positions. The fixture makes two tiles and a map on its own object, and the
 * tests write cells and read them back. Loading a tile from JSON text and the list of enabled
 * renderers are covered too.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

class TilemapTest : public testing_support::TestWorld {
protected:
    Tile rock, grass;
    Tilemap* map = nullptr;
    void SetUp() override {
        rock.name = "Rock";
        grass.name = "Grass";
        map = GameObject::Create("Ground")->AddComponent<Tilemap>();
    }
};

TEST_F(TilemapTest, BulkWriteGrowsToNegativeCellsAndNullClears) {
    map->SetTiles({{-3, -2}, {0, 0}, {4, 1}, {1, 1}}, std::vector<const Tile*>{&rock, &grass, &rock, nullptr});
    EXPECT_EQ(map->TileCount(), 3);
    EXPECT_EQ(map->GetTile({-3, -2}), &rock);
    EXPECT_EQ(map->GetTile({0, 0}), &grass);
    EXPECT_EQ(map->GetTile({4, 1}), &rock);
    EXPECT_EQ(map->GetTile({1, 1}), nullptr);
    EXPECT_EQ(map->GetTile({100, 100}), nullptr);

    // A later write outside the first bounds keeps what was there.
    map->SetTile({-10, 7}, &grass);
    EXPECT_EQ(map->GetTile({-3, -2}), &rock);
    EXPECT_EQ(map->GetTile({-10, 7}), &grass);
    map->SetTile({0, 0}, nullptr);
    // Four tiles were set by now and one was cleared: writing null removes a tile and is not
    // counted as one.
    EXPECT_EQ(map->TileCount(), 3);

    uint64_t before = map->version();
    map->ClearAllTiles();
    EXPECT_EQ(map->TileCount(), 0);
    EXPECT_EQ(map->GetTile({4, 1}), nullptr);
    EXPECT_GT(map->version(), before);
}

TEST_F(TilemapTest, RowByRowFillOfAWholeFloorKeepsEveryTile) {
    // Cells run from -30 to 29. Neighbouring tiles differ, so a row or column shifted while the
    // map grows would show up, which one repeated tile would hide.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) map->SetTile({x - 30, y - 30}, (x + y) % 2 ? &rock : &grass);
    EXPECT_EQ(map->TileCount(), 3600);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(map->GetTile({x - 30, y - 30}), (x + y) % 2 ? &rock : &grass);
}

TEST_F(TilemapTest, CellsMapToTheGroundPlaneThroughThePosition) {
    map->transform()->SetPosition({0.5f, 0, 0.5f});
    // The centre is cell plus half plus position: 2 + 0.5 + 0.5 = 3 and -3 + 0.5 + 0.5 = -2.
    EXPECT_EQ(map->GetCellCenterWorld({2, -3}), (Vector3{3, 0, -2}));
    EXPECT_EQ(map->WorldToCell({3.2f, 5, -2.1f}), (Vector2Int{2, -3}));
    // 0.49 - 0.5 is -0.01, which has to round down to -1; cutting towards zero would give cell 0.
    EXPECT_EQ(map->WorldToCell({0.49f, 0, 0.49f}), (Vector2Int{-1, -1}));
}

TEST_F(TilemapTest, TileAssetsLoadFromContentWithTheirSprite) {
    auto& reg = AssetRegistry::Get();
    ContentErrors errors;
    reg.LoadText(R"([{"type": "Tile", "name": "CaveGround", "sprite": "Ground", "color": "#808080"}])", "tiles/ground.json", errors);
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    auto* t = reg.Find<Tile>("CaveGround");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sprite.name, "Ground");
    EXPECT_NEAR(t->color.r, 128 / 255.0f, 1e-6);
}

TEST_F(TilemapTest, OnlyEnabledRenderersAreListed) {
    auto& list = RenderSystem::Get().Renderers();
    EXPECT_EQ(std::count(list.begin(), list.end(), map), 1);
    map->SetEnabled(false);
    EXPECT_EQ(std::count(list.begin(), list.end(), map), 0);
    map->SetEnabled(true);
    World::Get().Destroy(map->gameObject());
    // The map may be gone after this step, so its pointer is only compared below, not followed.
    Step();
    EXPECT_EQ(std::count(list.begin(), list.end(), map), 0);
}
