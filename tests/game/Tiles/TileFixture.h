#pragma once
// A small cave grid with minable tiles placed by hand, for the tile tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TileDestroyGameEventListener.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileDestroyedData.h"
#include "support/TestWorld.h"

namespace tile_test {

using game::Cell;
using game::LevelManager;
using game::TileDestroyable;

class TileTest : public testing_support::TestWorld {
public:
    // rows[y][x]: '#' wall, '.' floor, 'R' floor with a minable tile.
    void MakeGrid(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        LevelManager::LevelGrid = game::CellGrid(w, h);
        LevelManager::LevelGrid.Fill();
        LevelManager::xLength = w;
        LevelManager::yLength = h;
        LevelManager::xLengthHalf = w / 2;
        LevelManager::yLengthHalf = h / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Cell& c = LevelManager::LevelGrid.At(x, y);
                const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                c.Type = ch == '#' ? Cell::Types::Wall : Cell::Types::Floor;
                if (ch == 'R') {
                    c.Tile = Cell::Tiles::Environment;
                    PlaceTile(x, y);
                }
            }
    }

    TileDestroyable* PlaceTile(int x, int y) {
        auto* go = engine::GameObject::Create("Tile");
        go->transform()->SetPosition(LevelManager::GetWorldPosition(x, y));
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        auto* tile = go->AddComponent<TileDestroyable>();
        tile->meshRenderer = renderer;
        tile->col = box;
        tile->tileDestroyedEvent = &destroyedEvent;
        tile->Init(&rock);
        LevelManager::Tiles.Set({x, y}, tile);
        tiles.push_back(tile);
        return tile;
    }

    Cell* CellOf(TileDestroyable* t) { return LevelManager::PositionToTile(t->transform()->position()); }

    TileTest() {
        rock.name = "Tile Rock";
        rock.maxHitPoints = 3;
        rock.mesh = "rock";
        broken = std::make_unique<std::vector<game::TileDestroyedData>>();
        auto* listenerObject = engine::GameObject::Create("Listener");
        listenerObject->SetActive(false);
        auto* listener = listenerObject->AddComponent<game::TileDestroyGameEventListener>();
        listener->Event = &destroyedEvent;
        auto* sink = broken.get();
        listener->Response = [sink](game::TileDestroyedData d) { sink->push_back(d); };
        listenerObject->SetActive(true);
    }

    game::TileScriptableObject rock;
    game::TileDestroyGameEvent destroyedEvent;
    std::vector<TileDestroyable*> tiles;
    std::unique_ptr<std::vector<game::TileDestroyedData>> broken;
};

}  // namespace tile_test
