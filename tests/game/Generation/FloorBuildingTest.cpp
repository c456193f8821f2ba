// Floor building: pools, placement, orientation, the wall and bug rules, the
// ground and grass layers and the tile-weight rule, on ASCII grids.
#include <climits>

#include "BuildFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileEntrance.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"
#include "game/Tiles/Torch.h"

namespace build_test {
namespace {

using engine::Vector3;

// The cases run in order on one builder, because each depends on the pool the last one left: 5
// tiles make a pool of 5, 2 tiles keep it at 5 with slots 2 to 4 parked, and 7 tiles grow it to 7.
// A pool that shrank or was rebuilt for each floor would fail on the second case or on the slot 0
// check.
TEST_F(BuildTest, PoolsGrowToTheLargestFloorAndParkWhatAFloorDoesNotUse) {
    struct Case {
        int tiles;
        size_t pool;
    };
    const Case cases[] = {{5, 5}, {2, 5}, {7, 7}};
    game::TileDestroyable* first = nullptr;
    for (const Case& c : cases) {
        // The row is nine characters wide: a wall, seven cells and a wall. The first c.tiles cells
        // hold a rock, so a case can ask for at most 7.
        std::string row = "#";
        for (int i = 0; i < 7; ++i) row += i < c.tiles ? 'R' : '.';
        row += "#";
        MakeGrid({"#########", row, "#########"});
        Build();
        ASSERT_EQ(builder->tileObjectCount, c.tiles) << c.tiles;
        ASSERT_EQ(builder->tileObjects.size(), c.pool) << c.tiles;
        for (size_t i = 0; i < c.pool; ++i) {
            game::TileDestroyable* t = builder->tileObjects[i].Get();
            ASSERT_NE(t, nullptr);
            if (static_cast<int>(i) < c.tiles) {
                // Slots are handed out in order of x here, so slot i must stand at x = 1 + i.
                // Changing the order in which the builder walks the grid would break this even if
                // each cell still got a tile.
                EXPECT_EQ(TileOn<game::TileDestroyable>(1 + static_cast<int>(i), 1), t) << c.tiles << " slot " << i;
                EXPECT_FALSE(t->disabled);
            } else {
                EXPECT_EQ(t->transform()->position(), LevelManager::DisabledPosition) << c.tiles << " slot " << i;
                EXPECT_TRUE(t->disabled);
            }
        }
        // The pointer from the first floor is kept for the later ones. Growing from 5 to 7 must
        // therefore add to the pool and leave the objects already in it alone.
        if (!first) first = builder->tileObjects[0].Get();
        EXPECT_EQ(builder->tileObjects[0].Get(), first) << "slot 0 is handed out first on every floor";
    }
}

// Pooled tiles carry no particles of their own: one break effect serves them
// all, so two kinds broken in one frame must each keep their own burst, at
// their own cell, in their own colours.
TEST_F(BuildTest, TilesBrokenTogetherShareOneEffectAndKeepTheirOwnBursts) {
    // Two colours with no channel in common but alpha, so a burst that took the other tile's
    // colour can't pass for its own.
    rock.destroyParticleColor = {1, 0, 0, 1};
    flower.destroyParticleColor = {0, 0, 1, 1};
    MakeGrid({"#####", "#R.F#", "#####"});
    Build();
    auto* r = TileOn<game::TileDestroyable>(1, 1);
    auto* f = TileOn<game::TileDestroyable>(3, 1);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(r->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true).empty());
    engine::ParticleSystem* shockwave = r->Config().particleShockwave.Get();
    ASSERT_NE(shockwave, nullptr);
    ASSERT_EQ(f->Config().particleShockwave.Get(), shockwave);
    EXPECT_EQ(r->shared, f->shared) << "the cave's tiles share one copy";
    // The positions are copied before the damage, so the expected burst places don't depend on
    // where a broken tile's transform ends up.
    const Vector3 rockAt = r->transform()->position(), flowerAt = f->transform()->position();
    r->OnDamage(100);
    f->OnDamage(100);
    // The shockwave gives one particle for each broken tile, so particle 0 belongs to the rock and
    // particle 1 to the flower. The loop below relies on that order, which is the order of the
    // OnDamage calls.
    ASSERT_EQ(shockwave->particleCount(), 2);
    const auto& bursts = shockwave->Particles();
    struct Expect {
        Vector3 at;
        engine::Color colour;
    };
    const Expect expected[] = {{rockAt, rock.destroyParticleColor}, {flowerAt, flower.destroyParticleColor}};
    for (size_t i = 0; i < 2; ++i) {
        // A burst starts half a unit above its tile, and the particle has to lie within 0.31 of
        // that point.
        EXPECT_LT(Vector3::Distance(bursts[i].position, expected[i].at + Vector3{0, 0.5f, 0}), 0.31f) << i;
        EXPECT_EQ(bursts[i].color, expected[i].colour) << i;
    }
    // These three systems emit burstCount particles for each break. Two breaks must leave twice
    // that number; a second break that restarted the system would leave just one burst.
    for (engine::ParticleSystem* part : {r->Config().particleSparks.Get(), r->Config().particlePieces.Get(), r->Config().particleSmoke.Get()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->particleCount(), 2 * part->emission.burstCount) << part->gameObject()->name;
    }
}

TEST_F(BuildTest, CrackedWallsBrokenTogetherEachLeaveRubbleAtTheirCell) {
    MakeGrid({"#D#D#", "#...#", "#####"});
    Build();
    game::WallSetter* walls[] = {builder->WallAt(1, 0), builder->WallAt(3, 0)};
    ASSERT_NE(walls[0], nullptr);
    ASSERT_NE(walls[1], nullptr);
    engine::ParticleSystem* rubble = walls[0]->destructionParticles.Get();
    ASSERT_NE(rubble, nullptr);
    EXPECT_EQ(walls[1]->destructionParticles.Get(), rubble);
    EXPECT_TRUE(walls[0]->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true).empty());
    // One point of damage is enough to break a cracked wall. The walls break from left to right,
    // which fixes the order of their bits in the shared system.
    for (game::WallSetter* w : walls) w->OnDamage(1);
    ASSERT_EQ(rubble->particleCount(), 2 * rubble->emission.burstCount);
    const auto& bits = rubble->Particles();
    for (size_t i = 0; i < 2; ++i) {
        const Vector3 at = walls[i]->transform()->position();
        // With a burst of n bits, wall 0 owns indices 0 to n - 1 and wall 1 starts at n. The first
        // bit of each burst stands for the rest.
        const auto& first = bits[i * static_cast<size_t>(rubble->emission.burstCount)];
        // Bits start within the emitter's radius of the wall, and 0.01 covers rounding. The wall's
        // position is read after it broke, so the check also relies on a broken wall staying at
        // its cell.
        EXPECT_LT(Vector3::Distance(first.position, at), rubble->shapeRadius + 0.01f) << i;
    }
}

// Strings are rows of y and characters are columns of x, so 'L' in the third string is cell (3,
// 2). The cell marked ',' is open floor with no tile object on it.
TEST_F(BuildTest, EachCellKindGetsItsObjectAndLayers) {
    MakeGrid({"########",
              "#ERFg,C#",
              "#.XLTG.#",
              "##D#### ",
              "        "});
    // Without an entry for the ground tile in this map there is no glow tile to lay. With it, the
    // emissive layer must cover the floor cells and leave the walls out.
    builder->emissiveGroundTiles[&ground] = &glow;
    Build();
    EXPECT_NE(TileOn<game::TileEntrance>(1, 1), nullptr);
    EXPECT_EQ(TileOn<game::TileDestroyable>(2, 1)->tileData, &rock);
    EXPECT_EQ(TileOn<game::TileDestroyable>(3, 1)->tileData, &flower);
    EXPECT_EQ(TileOn<game::TileDestroyable>(4, 1)->tileData, &grassTile);
    EXPECT_EQ(LevelManager::Tiles.Get({5, 1}), nullptr);
    EXPECT_NE(TileOn<game::TileChest>(6, 1), nullptr);
    EXPECT_NE(TileOn<game::TileExit>(2, 2), nullptr);
    EXPECT_NE(TileOn<game::TileLever>(3, 2), nullptr);
    EXPECT_EQ(generator->leverObject.Get(), TileOn<game::TileLever>(3, 2));
    EXPECT_NE(TileOn<game::Torch>(4, 2), nullptr);
    EXPECT_NE(TileOn<game::TileChest>(5, 2), nullptr);
    EXPECT_EQ(TileOn<game::TileChest>(5, 2)->chestData.chestBottom, builder->goldenChestData.chestBottom);

    int walls = 0, floors = 0, voids = 0;
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y) {
            // The picture has 19 wall characters, counting the 'D', 12 cells inside the room and 9
            // blanks. The ground layer lies under walls and floors alike, and void cells get
            // neither ground nor a wall object.
            const Cell& c = At(x, y);
            game::WallSetter* wall = builder->WallAt(x, y);
            EXPECT_EQ(wall != nullptr, c.Type == Cell::Types::Wall) << x << "," << y;
            walls += c.Type == Cell::Types::Wall;
            floors += c.Type == Cell::Types::Floor;
            voids += c.Type == Cell::Types::Null;
        }
    // Without a void cell in the grid, the checks that voids get nothing would pass without
    // testing anything.
    EXPECT_GT(voids, 0);
    EXPECT_EQ(builder->wallObjectCount, walls);
    EXPECT_EQ(builder->groundMap->TileCount(), walls + floors);
    EXPECT_EQ(builder->grassMap->TileCount(), 2);
    EXPECT_EQ(builder->emissiveGroundMap->TileCount(), floors);
    EXPECT_TRUE(builder->WallAt(2, 3)->destructible);
    // A cracked wall goes on a layer of its own while its plain neighbour stays on Walls, so a
    // query by layer can tell them apart.
    EXPECT_EQ(builder->WallAt(2, 3)->gameObject()->layer, engine::Layers::Destructible);
    EXPECT_EQ(builder->WallAt(3, 3)->gameObject()->layer, engine::Layers::Walls);
}

// The scripted draws fix the outcome where OrientTile has to choose, and the draw count shows
// whether it chose at all. A case with 0 draws must be settled by the grid alone; an extra draw
// there would shift each later draw of a seeded floor.
TEST_F(BuildTest, OrientTileFacesOpenGroundOrDrawsADirection) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x, y;
        game::OrientAxis axis;
        std::vector<int> ints;
        std::vector<float> floats;
        // A direction on the grid. Its y is compared with the world z of the rotated forward
        // vector, because grid y runs along +z.
        engine::Vector2Int facing;
        size_t draws;
    };
    // A 3 x 3 room inside a wall. Cell (2, 2) touches no wall, (3, 2) has one on its right and (2,
    // 3) has one at y + 1. Where both sides of an axis are open, X takes the right and Y takes y +
    // 1, without a draw.
    const std::vector<std::string> open = {"#####", "#...#", "#...#", "#...#", "#####"};
    const Case cases[] = {
        {"walled in on four sides", {"###", "#.#", "###"}, 1, 1, game::OrientAxis::Any, {}, {}, {0, 1}, 0},
        {"no wall around: drawn", open, 2, 2, game::OrientAxis::Any, {2}, {}, {0, 1}, 1},
        {"no wall around: drawn 1", open, 2, 2, game::OrientAxis::Any, {1}, {}, {-1, 0}, 1},
        {"back to the right wall", open, 3, 2, game::OrientAxis::Any, {}, {}, {-1, 0}, 0},
        {"X: floor to the right", open, 2, 2, game::OrientAxis::X, {}, {}, {1, 0}, 0},
        {"X: walls both sides", {"#####", "##.##", "#####"}, 2, 1, game::OrientAxis::X, {1}, {}, {-1, 0}, 1},
        {"Y: floor above", open, 2, 2, game::OrientAxis::Y, {}, {}, {0, 1}, 0},
        {"Y: only below", open, 2, 3, game::OrientAxis::Y, {}, {}, {0, -1}, 0},
        {"Random a > 0.5, b <= 0.5", open, 2, 2, game::OrientAxis::Random, {}, {0.7f, 0.2f}, {0, 1}, 2},
        {"Random a <= 0.5, b > 0.5", open, 2, 2, game::OrientAxis::Random, {}, {0.3f, 0.9f}, {-1, 0}, 2},
    };
    for (const Case& c : cases) {
        MakeGrid(c.rows);
        for (int i : c.ints) random().PushInt(i);
        for (float f : c.floats) random().PushFloat(f);
        // Calls are cleared after the scripted values are pushed and just before OrientTile, so
        // the count covers that one call.
        random().ClearCalls();
        const Vector3 forward = builder->OrientTile(c.x, c.y, c.axis) * Vector3::forward();
        EXPECT_NEAR(forward.x, static_cast<float>(c.facing.x), 1e-5f) << c.name;
        EXPECT_NEAR(forward.z, static_cast<float>(c.facing.y), 1e-5f) << c.name;
        EXPECT_EQ(random().Calls().size(), c.draws) << c.name;
    }
}

// The 7 x 4 grid has 23 walls: 7 in each full row and 2 beside the room. The total of Value draws
// is therefore 23 without bug draws and 23 + 7 = 30 with them.
TEST_F(BuildTest, WallsFaceOpenGroundAndOnlySomeDrawForABug) {
    // Up is +z (grid y + 1): the top row's walls face it and never draw for a
    // bug; the five below the room and the two at its ends do.
    struct Case {
        const char* name;
        bool entrance;
        // 0 lets each wall through, while 100 is more than any distance in a grid this small.
        int minEntranceDistance;
        size_t bugDraws;
    };
    const Case cases[] = {
        {"no entrance: no bug draw", false, 0, 0},
        {"far enough from the entrance", true, 0, 7},
        {"all walls too near the entrance", true, 100, 0},
    };
    for (const Case& c : cases) {
        MakeGrid({"#######", c.entrance ? "#E....#" : "#.....#", "#######", "#######"});
        settings.minEntranceDistance = c.minEntranceDistance;
        // Clearing after MakeGrid limits the count to what ClearRoom and SetTiles draw. A new
        // Value draw in either of them changes the total and fails the test.
        random().ClearCalls();
        builder->ClearRoom(*generator);
        builder->SetTiles(*generator);
        // Every wall draws its special float; the bug draws come on top.
        const size_t walls = static_cast<size_t>(builder->wallObjectCount);
        EXPECT_EQ(random().CallCount(engine::RandomCall::Kind::Value), walls + c.bugDraws) << c.name;
    }
    // A wall with no open neighbour keeps the identity rotation and stays plain.
    game::WallSetter* buried = builder->WallAt(3, 3);
    ASSERT_NE(buried, nullptr);
    EXPECT_EQ(buried->transform()->rotation(), engine::Quaternion{});
    // The open cell next to (3, 2) is (3, 1), at the smaller y, so the wall must look along -z.
    // This uses the floor of the last case, as the buried wall does.
    const Vector3 facing = builder->WallAt(3, 2)->transform()->forward();
    EXPECT_NEAR(facing.z, -1, 1e-5f);
}

// Before the last floors a bonus entry counts only for a rune owner or once the rune rock has been
// forced, and the potion then scales its weight. On the last floors the bonus itself multiplies
// the weight. The potion case gives 3 * 1.5 = 4.5, which must round to the even 4.
TEST_F(BuildTest, TileWeightRule) {
    game::TileScriptableObject runeRockTile, other;
    runeRockTile.name = "Rune";
    other.name = "Other";
    game::ItemScriptableObject runeItem;
    runeItem.itemId = "rune_rock";
    game::Inventory owner, nobody;
    // The key has to equal runeItem.itemId, or the owner would count as having no rune.
    owner.InventoryDictionary["rune_rock"] = game::InventoryItemData(1, false);
    builder->runeRockTile = &runeRockTile;
    builder->runeRock = &runeItem;
    struct Case {
        const char* name;
        engine::Vector2Int range;  // {0, 0}: none set
        int floor;
        int weight;
        float bonus;
        float potion;
        bool ownsRune;
        bool rune;
        int expected;
    };
    const Case cases[] = {
        {"inside the range", {1, 10}, 5, 3, 1, 1, false, false, 3},
        {"below the range", {5, 10}, 4, 3, 1, 1, false, false, 0},
        {"above the range", {1, 10}, 11, 3, 1, 1, false, false, 0},
        {"no range: floors 1 to 20", {0, 0}, 20, 3, 1, 1, false, false, 3},
        {"floor 25 counts as 20", {15, 20}, 25, 3, 1, 1, false, false, 3},
        {"floor 25 past (1, 10)", {1, 10}, 25, 3, 1, 1, false, false, 0},
        {"last floors, bonus 0", {0, 0}, 20, 3, 0, 1, false, false, 0},
        {"last floors, half to even", {0, 0}, 20, 3, 0.5f, 1, false, false, 2},
        {"bonus, rune owner, potion 1", {0, 0}, 5, 3, 2, 1, true, false, 3},
        {"bonus, rune owner, potion 1.5", {0, 0}, 5, 3, 2, 1.5f, true, false, 4},
        {"bonus, rune owner, last floor", {0, 0}, 20, 3, 2, 1, true, false, 6},
        {"bonus, nobody qualifies", {0, 0}, 5, 3, 2, 1, false, false, 0},
        {"the rune rock is forced", {0, 0}, 5, 3, 2, 1, false, true, 1000000},
        {"saturates", {0, 0}, 20, INT_MAX, 1, 1, false, false, INT_MAX},
    };
    for (const Case& c : cases) {
        // The flag and the target are static and outlive a case. Both are reset, since forcing the
        // rune rock changes them.
        LevelManager::SetHasForcedVoidRock(false);
        LevelManager::SetVoidFarmerTarget(INT_MAX);
        game::TileScriptableObject& def = c.rune ? runeRockTile : other;
        // The two definitions are reused by all the cases, so a range left from an earlier one
        // would decide a case that means to have none.
        def.floorRanges.clear();
        if (c.range != engine::Vector2Int{0, 0}) def.floorRanges[LevelManager::CaveVariants::Default] = c.range;
        floor.SetValue(c.floor);
        builder->playerInventory = c.ownsRune ? &owner : &nobody;
        const game::FloorBuilder::Candidate candidate{&def, c.weight, c.bonus};
        // The third argument says whether the floor has reached MaxFloor. In the last case INT_MAX
        // has no exact float form: the nearest float is 2147483648, one more than an int holds, so
        // the result has to be clamped.
        const int w = builder->TileWeight(*generator, candidate, c.floor >= LevelManager::MaxFloor, c.potion);
        EXPECT_EQ(w, c.expected) << c.name;
        // Weighing is not free of side effects: TileWeight itself raises the flag when it forces
        // the rune rock.
        EXPECT_EQ(LevelManager::GetHasForcedVoidRock(), c.rune) << c.name;
    }
}

// Entries are weighed in list order and the flag is raised on the way. The bonus entry before the
// rune rock still weighs 0, while the one after it already sees the flag and weighs its full 7.
TEST_F(BuildTest, ForcingTheRuneRockMidChoiceOpensTheBonusEntriesAfterIt) {
    game::TileScriptableObject before, runeRockTile, after;
    builder->runeRockTile = &runeRockTile;
    floor.SetValue(3);
    LevelManager::SetVoidFarmerTarget(10);
    LevelManager::SetHasForcedVoidRock(false);
    const std::vector<game::FloorBuilder::Candidate> candidates = {{&before, 5, 2}, {&runeRockTile, 1, 2}, {&after, 7, 2}};
    // Weights are 0, 1000000 and 7: a draw of 1000003 lands on the entry after the rune rock.
    random().PushInt(1000003);
    EXPECT_EQ(builder->ChooseTile(*generator, candidates), &after);
    const auto& calls = random().Calls();
    ASSERT_FALSE(calls.empty());
    // The draw's upper bound is the sum 0 + 1000000 + 7. The log keeps it as a float, which is
    // exact for whole numbers of this size.
    EXPECT_EQ(calls.back().max, 1000007.0f);
    EXPECT_TRUE(LevelManager::GetHasForcedVoidRock());
    EXPECT_EQ(LevelManager::GetVoidFarmerTarget(), INT_MAX);
    // Forced once: the next choice weighs bonus entries normally.
    random().PushInt(0);
    // A draw of 0 falls to the first entry with any weight. That is the first one, now weighing 5;
    // had it still weighed 0, the rune rock would have been chosen.
    EXPECT_EQ(builder->ChooseTile(*generator, candidates), &before);
}

TEST_F(BuildTest, ACellWithNoUsableKindStaysEmpty) {
    MakeGrid({"#####", "#.R.#", "#####"});
    // The rock is the one kind this cell could take, and the test counts on the fixture's floor
    // lying outside 5 to 10.
    rock.floorRanges[LevelManager::CaveVariants::All] = {5, 10};
    Build();
    // The planned kind is cleared from the cell along with the object, so the grid doesn't claim a
    // tile that nobody can find.
    EXPECT_EQ(At(2, 1).Tile, Cell::Tiles::Empty);
    EXPECT_EQ(LevelManager::Tiles.Get({2, 1}), nullptr);
    EXPECT_TRUE(log().Contains("No tile kind fits"));
}

TEST_F(BuildTest, SpawnKeyPlacesTheLeverOnTheCellOrTheNearestEmptyFloor) {
    MakeGrid({"######", "#.RR.#", "######"});
    Build();
    generator->SpawnKey({1, 1});
    EXPECT_EQ(TileOn<game::TileLever>(1, 1), generator->leverObject.Get());
    EXPECT_EQ(At(1, 1).Tile, Cell::Tiles::Lever);
    EXPECT_EQ(generator->leverObject->transform()->rotation(), engine::Quaternion{});
    // An occupied cell: the lever moves to the nearest empty floor cell.
    generator->SpawnKey({3, 1});
    EXPECT_EQ(TileOn<game::TileLever>(4, 1), generator->leverObject.Get());
    EXPECT_NE(TileOn<game::TileDestroyable>(3, 1), nullptr);
    // The grid is 6 cells wide, so x = 40 must end in a logged message and not in a read past the
    // grid.
    generator->SpawnKey({40, 1});
    EXPECT_TRUE(log().Contains("off the grid"));
}

}  // namespace
}  // namespace build_test
