/*
 * Gives the room and trap tests a small floor in the static LevelManager, together with rocks to
 * mine and listeners that record events. A test draws its floor first, because rocks and traps
 * take their world positions from that grid. Channels, counters and the rock's data live in the
 * fixture, while the game objects live in the test world.
 */
#pragma once
// A small hand-made floor for the special rooms: an ASCII grid, minable
// rocks, spy listeners counting channel raises.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TileDestroyGameEventListener.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileDestroyable.h"
#include "support/TestWorld.h"

namespace rooms_test {

using game::Cell;
using game::LevelManager;

class RoomTest : public testing_support::TestWorld {
protected:
    RoomTest() {
        rock.name = "Tile Rock";
        rock.maxHitPoints = 2;
        rock.mesh = "rock";
    }

    // rows[y][x]: '#' wall, '.' floor, 'R' floor with a rock, 'X' the exit.
    void MakeGrid(const std::vector<std::string>& rows) {
        // Tiles and the grid are static, so tiles registered for an earlier floor must go before
        // the new cells take their place.
        LevelManager::Tiles.Clear();
        const int h = static_cast<int>(rows.size());
        // The first row sets the width; a shorter later row would be read past its end. No rows
        // give a 0 by 0 grid.
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        LevelManager::NewGrid(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Cell& c = LevelManager::LevelGrid.At(x, y);
                const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                c.Type = ch == '#' ? Cell::Types::Wall : Cell::Types::Floor;
                if (ch == 'R') c.Tile = Cell::Tiles::Environment;
                if (ch == 'X') {
                    c.Tile = Cell::Tiles::Exit;
                    // The pointer refers into the current grid, so it is good only until the next
                    // MakeGrid.
                    LevelManager::exit = &c;
                }
            }
    }

    // Registers a rock at the cell but does not itself set the cell's Tile mark; that comes from
    // an 'R' in the grid or from the test.
    game::TileDestroyable* Rock(int x, int y) {
        auto* go = engine::GameObject::Create("Rock");
        go->transform()->SetPosition(LevelManager::GetWorldPosition(x, y));
        auto* model = engine::GameObject::Create("Model", go->transform());
        auto* renderer = model->AddComponent<engine::SpriteRenderer>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        auto* tile = go->AddComponent<game::TileDestroyable>();
        tile->model = model;
        tile->meshRenderer = renderer;
        tile->col = box;
        tile->shared = std::make_shared<game::TileDestroyable::Shared>();
        tile->shared->tileDestroyedEvent = &tileDestroyed;
        tile->Init(&rock);
        LevelManager::Tiles.Set({x, y}, tile);
        return tile;
    }

    // How often the channel was raised.
    int* Count(game::GameEvent& channel) {
        // Each int has its own allocation, so the pointer held by the listener and the test stays
        // valid when the vector grows.
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        Listen(channel, [n] { ++*n; });
        return n;
    }
    void Listen(game::GameEvent& channel, std::function<void()> response) {
        auto* go = engine::GameObject::Create("Spy");
        // Inactive until Event and Response are both set, so the listener does not wake half
        // wired.
        go->SetActive(false);
        auto* l = go->AddComponent<game::GameEventListener>();
        l->Event = &channel;
        l->Response = std::move(response);
        go->SetActive(true);
    }
    void Listen(game::TileDestroyGameEvent& channel, std::function<void(game::TileDestroyedData)> response) {
        auto* go = engine::GameObject::Create("Spy");
        go->SetActive(false);
        auto* l = go->AddComponent<game::TileDestroyGameEventListener>();
        l->Event = &channel;
        l->Response = std::move(response);
        go->SetActive(true);
    }
    template <class T>
    T* Make(const char* name) {
        auto* go = engine::GameObject::Create(name);
        return go->AddComponent<T>();
    }

    game::TileScriptableObject rock;
    game::TileDestroyGameEvent tileDestroyed;
    std::vector<std::unique_ptr<int>> counters;
};

}  // namespace rooms_test
