/*
 * Turns rows of characters into level cells, tile objects and a static physics grid, then starts
 * the player on them. BuildFloor leaves the entrance in LevelManager, and Start reads it for the
 * start position without building anything itself, so the floor has to be built first. Start finds
 * the spikes by scanning DefaultRows, so they match only a floor built from those rows. Update
 * then tests the player's distance to each spike.
 */
#include "game/Player/PlayerTestFloor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

// Built once on the first call; the returned reference stays valid afterwards. A cell's x is the
// character index and y the row index, so 'S' stands at (5, 5) and 'H' at (8, 8).
const std::vector<std::string>& PlayerTestFloor::DefaultRows() {
    static const std::vector<std::string> rows = {
        "############",
        "#..........#",
        "#..........#",
        "#..R.......#",
        "#..........#",
        "#....S...T.#",
        "#..........#",
        "#.......R..#",
        "#...##..H..#",
        "#..........#",
        "#.....R....#",
        "############",
    };
    return rows;
}

// The width comes from the first row, so each other row must be at least as long or the read runs
// past its end. An empty list gives a 0 by 0 grid.
std::vector<TileDestroyable*> PlayerTestFloor::BuildFloor(const std::vector<std::string>& rows, TileScriptableObject* rock,
                                                          TileScriptableObject* target, bool wallLooks) {
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    LevelManager::NewGrid(w, h);
    LevelManager::UpDirection = {0, 1};
    std::vector<uint8_t> solid(static_cast<size_t>(w * h), 0);
    std::vector<TileDestroyable*> tiles;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Cell& c = LevelManager::LevelGrid.At(x, y);
            const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // Everything but '#' becomes floor, including the cells under rocks, targets and
            // spikes.
            c.Type = ch == '#' ? Cell::Types::Wall : Cell::Types::Floor;
            engine::Vector3 at = LevelManager::GetWorldPosition(x, y);
            if (ch == '#') {
                // Cells are stored row by row: with width 12, the wall at (4, 8) is entry 100. The
                // mark is set before the wallLooks test, so a wall without looks still blocks.
                solid[static_cast<size_t>(x + y * w)] = 1;
                if (!wallLooks) continue;
                auto* wall = engine::GameObject::Create("Wall");
                wall->transform()->SetPosition(at);
                auto* look = wall->AddComponent<engine::MeshRenderer>();
                look->sprite = engine::Sprite("Wall");
                continue;
            }
            // With more than one 'S', the last one read becomes the entrance.
            if (ch == 'S') LevelManager::entrance = &c;
            // This object is only a picture without a collider; the hits come from Update's
            // distance test.
            if (ch == 'H') {
                auto* spike = engine::GameObject::Create("Spike");
                spike->transform()->SetPosition(at);
                auto* look = spike->AddComponent<engine::SpriteRenderer>();
                look->sprite = engine::Sprite("cross:#c03030");
                look->size = {0.6f, 0.6f};
            }
            if (ch != 'R' && ch != 'T') continue;
            c.Tile = Cell::Tiles::Environment;
            auto* tile = PlaceTile(x, y, ch == 'R' ? rock : target);
            tiles.push_back(tile);
        }
    // Physics gets the grid after the loop, once every wall has been marked. cellZero ties entry 0
    // to the same world position the tiles use.
    engine::StaticGridDesc desc;
    desc.width = w;
    desc.height = h;
    desc.cellZero = LevelManager::GetWorldPosition(0, 0);
    desc.defaultLayer = engine::Layers::Walls;
    engine::Physics::SetStaticGrid(desc, solid);
    return tiles;
}

// Without a kind, the object is named "Tile"; without a kind or a mesh name, it shows the "Rock"
// sprite.
TileDestroyable* PlayerTestFloor::PlaceTile(int x, int y, TileScriptableObject* kind) {
    auto* go = engine::GameObject::Create(kind ? kind->name : std::string("Tile"));
    go->layer = engine::Layers::Environment;
    go->transform()->SetPosition(LevelManager::GetWorldPosition(x, y));
    auto* look = go->AddComponent<engine::SpriteRenderer>();
    look->sprite = engine::Sprite(kind && !kind->mesh.empty() ? kind->mesh : std::string("Rock"));
    auto* box = go->AddComponent<engine::BoxCollider>();
    auto* tile = go->AddComponent<TileDestroyable>();
    // The renderer and collider are assigned before Init, so it already finds them on the tile.
    tile->meshRenderer = look;
    tile->col = box;
    tile->Init(kind);
    if (Cell* c = LevelManager::LevelGrid.Get(x, y)) c->Tile = Cell::Tiles::Environment;
    LevelManager::Tiles.Set({x, y}, tile);
    return tile;
}

void PlayerTestFloor::Start() {
    GameManager::Ingame = true;
    // Cleared first, so a second Start does not double the spikes and their hits.
    spikes.clear();
    const auto& rows = DefaultRows();
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'H') spikes.push_back(LevelManager::GetWorldPosition(x, y));
    if (!player) return;
    // Written before StartLevel, so the position is in place when the level begins.
    if (player->startPosition && LevelManager::entrance) player->startPosition->SetValue(LevelManager::entrance->WorldPosition());
    player->StartLevel();
}

}  // namespace game

namespace game {

// Height is ignored. With a reach of 0.45, a spike 0.3 away on both x and z is at about 0.42 and
// hits; offsets of 0.4 and 0.3 make 0.5 and miss. The attack is reported every frame the player
// stays within reach.
void PlayerTestFloor::Update() {
    if (!player) return;
    engine::Vector3 p = player->transform()->position();
    for (engine::Vector3 s : spikes) {
        engine::Vector3 d{s.x - p.x, 0, s.z - p.z};
        // Like a saw: toward the spike, knockback 25; the player's own
        // invulnerability keeps it to one hit per window.
        if (d.magnitude() <= spikeReach) player->OnAttacked(d, 25);
    }
}

}  // namespace game
