// References into the floor that outlive what they point at: tiles held by
// LevelManager::Tiles and cells kept across floors.
#include <map>
#include <type_traits>
#include <utility>

#include "GenerationFixture.h"
#include "game/Generation/CellRef.h"
#include "game/Generation/LightSource.h"

namespace generation_test {
namespace {

using engine::Vector2Int;
using game::CellGrid;
using game::CellRef;
using game::ITile;
using game::LightSource;

static_assert(std::is_same_v<decltype(std::declval<const CellGrid&>().Get(0, 0)), const Cell*>);
static_assert(std::is_same_v<decltype(std::declval<const CellGrid&>().At(0, 0)), const Cell&>);

class FloorReferencesTest : public GenerationTest {
public:
    LightSource* PlaceTile(Vector2Int cell) {
        auto* tile = world().CreateGameObject("Tile")->AddComponent<LightSource>();
        LevelManager::Tiles.Set(cell, tile);
        return tile;
    }
};

TEST_F(FloorReferencesTest, DestroyedTileReadsAsNoneAndLeavesTheMap) {
    enum class How { Object, Component, SceneLoad };
    for (How how : {How::Object, How::Component, How::SceneLoad}) {
        SCOPED_TRACE(static_cast<int>(how));
        world().RegisterScene("Floor", [] {});
        world().RegisterScene("Empty", [] {});
        world().LoadSceneNow("Floor");
        LightSource* tile = PlaceTile({2, 3});
        LightSource* neighbour = PlaceTile({2, 4});
        engine::DontDestroyOnLoad(neighbour->gameObject());
        ASSERT_EQ(LevelManager::Tiles.Get({2, 3}), static_cast<ITile*>(tile));

        if (how == How::Object) engine::Destroy(tile->gameObject());
        if (how == How::Component) engine::Destroy(tile);
        if (how == How::SceneLoad) world().LoadScene("Empty");
        // Destroy waits for the end of the frame; until then the tile stands.
        if (how != How::SceneLoad) {
            EXPECT_EQ(LevelManager::Tiles.Get({2, 3}), static_cast<ITile*>(tile));
        }
        Step();

        EXPECT_EQ(LevelManager::Tiles.Get({2, 3}), nullptr);
        EXPECT_FALSE(LevelManager::Tiles.Contains({2, 3}));
        EXPECT_EQ(LevelManager::Tiles.Count(), 1u);
        EXPECT_EQ(LevelManager::GetNearbyTiles({2, 3}, 1), std::vector<ITile*>{neighbour});
        LevelManager::Tiles.Clear();
        engine::World::Reset();
    }
}

TEST_F(FloorReferencesTest, TileMapKeepsOneTilePerCellAndOneCellPerTile) {
    LightSource* a = PlaceTile({1, 1});
    LightSource* b = PlaceTile({1, 1});  // replaces a
    LevelManager::Tiles.Set({5, 5}, b);  // moves b
    EXPECT_EQ(LevelManager::Tiles.Get({1, 1}), nullptr);
    EXPECT_EQ(LevelManager::Tiles.Get({5, 5}), static_cast<ITile*>(b));
    EXPECT_EQ(LevelManager::Tiles.Count(), 1u);

    // A tile that left the map (replaced, erased or cleared) no longer touches it
    // when destroyed, even after a new floor's map took its cell.
    LevelManager::Tiles.Set({1, 1}, a);
    EXPECT_TRUE(LevelManager::Tiles.Erase({1, 1}));
    EXPECT_FALSE(LevelManager::Tiles.Erase({1, 1}));
    LevelManager::Tiles.Clear();
    LightSource* c = PlaceTile({1, 1});
    engine::Destroy(a->gameObject());
    engine::Destroy(b->gameObject());
    Step();
    EXPECT_EQ(LevelManager::Tiles.Get({1, 1}), static_cast<ITile*>(c));

    // Resetting the statics moves the map; the tile then leaves the new one.
    LevelManager::ResetStatics();
    LevelManager::Tiles.Set({2, 2}, c);
    engine::Destroy(c->gameObject());
    Step();
    EXPECT_TRUE(LevelManager::Tiles.Empty());
}

TEST_F(FloorReferencesTest, TileMapFindsEachCellAsItGrowsLosesEntriesAndTakesCellsOffTheGrid) {
    using Key = std::pair<int, int>;
    std::map<Key, ITile*> placed;
    auto place = [&](Vector2Int c) { placed[{c.x, c.y}] = PlaceTile(c); };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(LevelManager::Tiles.Count(), placed.size());
        for (const auto& [k, tile] : placed) {
            EXPECT_EQ(LevelManager::Tiles.Get({k.first, k.second}), tile) << k.first << "," << k.second;
            for (Vector2Int d : {Vector2Int{1, 0}, Vector2Int{0, 1}, Vector2Int{-1, 0}, Vector2Int{0, -1}}) {
                if (!placed.count({k.first + d.x, k.second + d.y})) {
                    EXPECT_EQ(LevelManager::Tiles.Get({k.first + d.x, k.second + d.y}), nullptr);
                }
            }
        }
        std::map<Key, ITile*> listed;
        for (const auto& [cell, handle] : LevelManager::Tiles)
            EXPECT_TRUE(listed.emplace(Key{cell.x, cell.y}, handle.Get()).second) << "listed once";
        EXPECT_EQ(listed, placed);
    };
    // The grid grows across and down under placed tiles; negative cells and
    // cells too far for a grid are kept aside, and some of those it later covers.
    for (Vector2Int c : {Vector2Int{0, 0}, {3, 1}, {15, 15}, {-1, 2}, {16, 0}, {2, -5}, {40, 3}, {3, 40},
                         {1 << 20, 7}, {5, 5}, {-7, -7}, {100000, 100000}})
        place(c);
    check("placed");
    // Out of the list's front, middle and back.
    for (Key k : {Key{0, 0}, Key{-1, 2}, Key{100000, 100000}, Key{15, 15}}) {
        EXPECT_TRUE(LevelManager::Tiles.Erase({k.first, k.second}));
        placed.erase(k);
    }
    check("erased");
    engine::Destroy(placed[{40, 3}]->GetGameObject());
    engine::Destroy(placed[{1 << 20, 7}]->GetGameObject());
    Step();
    placed.erase({40, 3});
    placed.erase({1 << 20, 7});
    check("destroyed");
    ITile* moved = placed[{3, 40}];
    LevelManager::Tiles.Set({-3, 9}, moved);
    placed.erase({3, 40});
    placed[{-3, 9}] = moved;
    LevelManager::Tiles.Set({3, 1}, moved);  // onto a taken cell, from off the grid
    placed.erase({-3, 9});
    placed[{3, 1}] = moved;
    check("moved");
    LevelManager::Tiles.Clear();
    placed.clear();
    check("cleared");
    place({3, 1});
    place({-2, 0});
    check("placed again");
}

TEST_F(FloorReferencesTest, CellRefReadsAsNoneOnALaterFloor) {
    MakeGrid({"...", "...", "..."});
    const CellRef kept(&At(1, 2), LevelManager::LevelGrid);
    const CellRef empty;
    EXPECT_EQ(kept.Get(LevelManager::LevelGrid), &At(1, 2));
    EXPECT_EQ(empty.Get(LevelManager::LevelGrid), nullptr);
    // A cell of another grid is not a cell of this floor.
    CellGrid other(3, 3);
    other.Fill();
    EXPECT_EQ(CellRef(other.Get(1, 2), LevelManager::LevelGrid).Get(LevelManager::LevelGrid), nullptr);

    // Same size, same place, new floor: the kept cell is gone.
    MakeGrid({"...", "...", "..."});
    EXPECT_EQ(kept.Get(LevelManager::LevelGrid), nullptr);
    // A reset grid starts over without reviving old refs.
    LevelManager::ResetStatics();
    EXPECT_EQ(kept.Get(LevelManager::LevelGrid), nullptr);
    MakeGrid({"...", "...", "..."});
    EXPECT_EQ(kept.Get(LevelManager::LevelGrid), nullptr);
    EXPECT_EQ(CellRef(&At(1, 2), LevelManager::LevelGrid).Get(std::as_const(LevelManager::LevelGrid)), &At(1, 2));
}

}  // namespace
}  // namespace generation_test
