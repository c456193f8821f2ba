/*
 * Lets a test draw a floor as text and build it without loaded content. The constructor ties a
 * generator to settings and cave data held as members, so a test can change those members at any
 * point before it builds. MakeGrid fills LevelManager's static grid, and Build then clears the old
 * room, places the tiles and bakes. At and TileOn read the outcome from the same static state, so
 * MakeGrid must run first and results hold only until the next grid.
 */
#pragma once
// A cave scene's generator with its builder and baker, over grids drawn from
// ASCII rows, with a small hand-made cave: one rock kind, one ground tile,
// one wall look.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/FloorBuilder.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/NavMeshBaker.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Generation/TileSelection.h"
#include "game/Generation/WallSetter.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

namespace build_test {

using game::Cell;
using game::LevelManager;

class BuildTest : public testing_support::TestWorld {
public:
    BuildTest() {
        auto* go = engine::GameObject::Create("Cave");
        generator = game::RoomGenerator::AddToCaveScene(*go);
        // The generator holds both parts through more general types. The casts give null if it was
        // set up with another kind, and Build would then fail on its first call.
        builder = dynamic_cast<game::FloorBuilder*>(generator->building);
        baker = dynamic_cast<game::NavMeshBaker*>(generator->navMeshBaker);
        generator->settings = &settings;
        generator->caveData = &cave;
        generator->floorNumber = &floor;
        // The static pointer and the generator must name the same cave, because code that goes
        // through LevelManager does not ask the generator.
        LevelManager::CaveData = &cave;
        floor.SetValue(1);
        rock.name = "Tile Rock";
        rock.mesh = "Rock";
        rock.maxHitPoints = 2;
        flower.name = "Tile Flower";
        flower.mesh = "Flower";
        grassTile.name = "Tile Grass";
        grassTile.mesh = "Bush";
        ground.name = "Ground";
        glow.name = "Glow";
        groundSelection.objs = {{&ground, 1, 0}};
        cave.floorTiles = &groundSelection;
        cave.grassTiles = &grassLayer;
        cave.environmentTiles = {{&rock, 1, 1}};
        cave.flowerTiles = {{&flower, 1, 1}};
        cave.grassTile = {&grassTile, 1, 1};
        cave.normalWalls = {{engine::Color{0.3f, 0.3f, 0.3f, 1}, 1}};
    }

    // rows[y][x]: '#' wall, '.' floor, ' ' void, 'R' rock, 'F' flower,
    // 'g' grass tile on a grass cell, ',' grass cell without a tile, 'C'
    // chest, 'G' golden chest, 'T' torch, 'E' entrance, 'X' exit, 'L' lever,
    // 'D' cracked wall.
    void MakeGrid(const std::vector<std::string>& rows) {
        // The first row sets the width and no row length is checked, so every row must be at least
        // that long. An empty list gives a grid of 0 by 0.
        const int h = static_cast<int>(rows.size());
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        LevelManager::NewGrid(w, h);
        // Tiles and the special cell pointers belong to the grid before. Left in place, an
        // entrance from an earlier drawing would still be found on a map that has none.
        LevelManager::Tiles.Clear();
        LevelManager::entrance = LevelManager::exit = LevelManager::lever = nullptr;
        LevelManager::edgeTiles.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The text is indexed row first and the grid column first: rows[1][3] becomes
                // At(3, 1).
                Cell& c = LevelManager::LevelGrid.At(x, y);
                const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // Every character other than '#', 'D' and space makes floor. An 'R' is therefore a
                // floor cell with a tile on it, and a 'D' is a wall that the switch below also
                // marks destructible.
                c.Type = ch == '#' || ch == 'D' ? Cell::Types::Wall : ch == ' ' ? Cell::Types::Null : Cell::Types::Floor;
                switch (ch) {
                    case 'R': c.Tile = Cell::Tiles::Environment; break;
                    case 'F': c.Tile = Cell::Tiles::Flower; break;
                    case 'g': c.Tile = Cell::Tiles::Grass, c.isGrass = true; break;
                    case ',': c.isGrass = true; break;
                    case 'C': c.Tile = Cell::Tiles::Chest; break;
                    case 'G': c.Tile = Cell::Tiles::Goldenchest; break;
                    case 'T': c.Tile = Cell::Tiles::Torch; break;
                    // The static pointer refers to the cell inside the grid itself, so it is good
                    // only until the next NewGrid.
                    case 'E': c.Tile = Cell::Tiles::Entrance, LevelManager::entrance = &c; break;
                    case 'X': c.Tile = Cell::Tiles::Exit, LevelManager::exit = &c; break;
                    case 'L': c.Tile = Cell::Tiles::Lever, LevelManager::lever = &c; break;
                    case 'D': c.destructible = true; break;
                    default: break;
                }
            }
    }

    void Build() {
        // Clearing first lets a test build more than once without stacking tiles. The bake comes
        // last because it has to see the floor as built.
        builder->ClearRoom(*generator);
        builder->SetTiles(*generator);
        baker->Init();
    }

    Cell& At(int x, int y) { return LevelManager::LevelGrid.At(x, y); }
    template <class T>
    T* TileOn(int x, int y) {
        // Gives null both when the cell holds no tile and when its tile is not a T, so callers can
        // use it to check the kind.
        return dynamic_cast<T*>(LevelManager::Tiles.Get({x, y}));
    }

    game::GenerationSettingsScriptableObject settings;
    game::CaveDataScriptableObject cave;
    game::TileSelection groundSelection;
    engine::Tile ground, glow, grassLayer;
    game::TileScriptableObject rock, flower, grassTile;
    game::IntVariable floor;
    game::RoomGenerator* generator = nullptr;
    game::FloorBuilder* builder = nullptr;
    game::NavMeshBaker* baker = nullptr;
};

}  // namespace build_test
