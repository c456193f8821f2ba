/*
 * Sets up a world in which tests can hit real minable tiles without generating a cave. MakeGrid
 * turns rows of characters into level cells and calls PlaceTile for each rock, which wires the
 * components by hand and registers the tile with LevelManager. Breaks travel over destroyedEvent
 * to a listener that appends them to broken, where tests count them. The grid, the tile lookup and
 * HasMined are static state of LevelManager, so a test lays its own grid before it hits anything.
 */
#pragma once
// A small cave grid with minable tiles placed by hand, for the tile tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TileDestroyGameEventListener.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileDestroyedData.h"
#include "game/Loot/Coin.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/LootObject.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "support/TestWorld.h"

namespace tile_test {

using game::Cell;
using game::LevelManager;
using game::TileDestroyable;

// A loot table that always rolls the same loot (and draws nothing).
class FixedLoot : public game::LootTableScriptableObject {
public:
    LootDictionary loot;
    // Returns a copy, so whatever a break does to the rolled counts leaves the table unchanged for
    // the next roll.
    LootDictionary GenerateLoot() override { return loot; }
};

class TileTest : public testing_support::TestWorld {
public:
    // A live loot manager dropping from the cave's drop template.
    game::LootManager* UseLootManager() {
        // Has to come before the lookup of the drop template below.
        game::CaveTemplates::Register();
        auto* go = engine::GameObject::Create("LootManager");
        // Kept inactive until both drop sources are set, so the manager never runs half wired.
        go->SetActive(false);
        auto* manager = go->AddComponent<game::LootManager>();
        manager->coinObject = &coin;
        manager->itemObject = game::TemplateRegistry::Find(game::CaveTemplates::Drop);
        go->SetActive(true);
        return manager;
    }
    // Unlocks skills by id (others stay locked).
    void Unlock(std::initializer_list<game::SkillSO*> list) {
        // Adds to what is already unlocked; a test that wants a clean slate clears skillStates
        // first.
        for (game::SkillSO* s : list) skills.skillStates[s->skillId] = true;
        skills.MakeInstance();
    }
    game::SkillSO* Skill(const char* id) {
        auto s = std::make_unique<game::SkillSO>();
        s->skillId = id;
        // The fixture owns the skill for the whole test, and its address stays put when the vector
        // grows.
        ownedSkills.push_back(std::move(s));
        return ownedSkills.back().get();
    }
    // Counts of every drop spawned so far, by loot.
    std::map<game::ILoot*, int> Dropped(game::LootManager& m) {
        std::map<game::ILoot*, int> out;
        for (auto& d : m.activeObjects)
            if (d) out[d->lootData.lootType] += d->lootData.lootCount;
        return out;
    }

    // rows[y][x]: '#' wall, '.' floor, 'R' floor with a minable tile.
    void MakeGrid(const std::vector<std::string>& rows) {
        // A second call replaces the first grid: its tiles are destroyed, and pointers a test took
        // from them must not be used again.
        for (auto* t : tiles) engine::Destroy(t->gameObject());
        tiles.clear();
        LevelManager::Tiles.Clear();
        const int h = static_cast<int>(rows.size());
        // The first row sets the width, so the other rows must be at least as long; no rows give a
        // grid of 0 by 0.
        const int w = h ? static_cast<int>(rows[0].size()) : 0;
        LevelManager::NewGrid(w, h);
        // Row by row, left to right, which fixes the order of tiles: in "#.RR.#" tiles[0] is at x
        // = 2 and tiles[1] at x = 3.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Cell& c = LevelManager::LevelGrid.At(x, y);
                const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                c.Type = ch == '#' ? Cell::Types::Wall : Cell::Types::Floor;
                if (ch == 'R') {
                    // PlaceTile does not mark the cell itself, and a pickaxe hit on a cell without
                    // a tile does nothing.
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
        // No template fills these in here, so they are set before Init readies the tile with the
        // rock's 3 hit points.
        tile->meshRenderer = renderer;
        tile->col = box;
        tile->shared = shared;
        tile->Init(&rock);
        LevelManager::Tiles.Set({x, y}, tile);
        tiles.push_back(tile);
        return tile;
    }

    // Looks up the cell by the tile's present position, so take it before a break: a broken tile
    // is moved to DisabledPosition.
    Cell* CellOf(TileDestroyable* t) { return LevelManager::PositionToTile(t->transform()->position()); }

    TileTest() {
        rock.name = "Tile Rock";
        rock.maxHitPoints = 3;
        rock.mesh = "rock";
        shared->tileDestroyedEvent = &destroyedEvent;
        broken = std::make_unique<std::vector<game::TileDestroyedData>>();
        auto* listenerObject = engine::GameObject::Create("Listener");
        listenerObject->SetActive(false);
        auto* listener = listenerObject->AddComponent<game::TileDestroyGameEventListener>();
        listener->Event = &destroyedEvent;
        // The listener keeps this raw pointer, so tests empty the vector between cases but must
        // not replace it.
        auto* sink = broken.get();
        listener->Response = [sink](game::TileDestroyedData d) { sink->push_back(d); };
        listenerObject->SetActive(true);
    }

    game::SkillsDatabase skills;
    std::vector<std::unique_ptr<game::SkillSO>> ownedSkills;
    game::Coin coin;
    game::TileScriptableObject rock;
    game::TileDestroyGameEvent destroyedEvent;
    // What the hand-placed tiles share, as the cave's tiles share theirs.
    std::shared_ptr<TileDestroyable::Shared> shared = std::make_shared<TileDestroyable::Shared>();
    // Not owned: the world owns the objects, and MakeGrid destroys them when it lays the next
    // grid.
    std::vector<TileDestroyable*> tiles;
    std::unique_ptr<std::vector<game::TileDestroyedData>> broken;
};

}  // namespace tile_test
