/*
 * Turns the finished cell grid into a playable floor: ground tiles, walls, bugs, and the objects
 * that stand on cells. Walls, breakable tiles, torches and chests come from pools that outlive a
 * floor; SetTiles resets the use counters, hands out slots from 0 and parks the surplus.
 * InstantiateTile takes a cell's object from its pool, places, turns and sets it up, and enters it
 * in LevelManager::Tiles. ClearRoom puts the old floor away before the next one is built, and
 * physics is installed last, once walls and tiles stand in place.
 */
#include "game/Generation/FloorBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Enemy/Bugs.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/CellSync.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Generation/SpecialRoomPrefab.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Generation/TileSelection.h"
#include "game/Generation/WallSetter.h"
#include "game/Interfaces/IOverwrite.h"
#include "game/Loot/Inventory.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/Utility.h"
#include "game/Saving/GameData.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileEntrance.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"
#include "game/Tiles/TileTemporary.h"
#include "game/Tiles/Torch.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::Quaternion;
using engine::Vector2Int;
using engine::Vector3;
using Tiles = Cell::Tiles;
using Types = Cell::Types;

namespace {

// The ground's weighted choice, with its running sums taken once per floor:
// every cell still makes the one fair draw of the shared weighted choice.
class GroundDraw {
public:
    // A missing cave or an empty tile list leaves `tiles` empty, which Next reports. Otherwise
    // sums and tiles stay index for index: weights 2, 0, 3 give sums 2, 2, 5.
    explicit GroundDraw(const CaveDataScriptableObject* cave) {
        const auto* objs = cave && cave->floorTiles ? &cave->floorTiles->objs : nullptr;
        if (!objs || objs->empty()) return;
        for (size_t i = 0; i < objs->size(); ++i) {
            total += weighted_detail::CheckedWeight((*objs)[i].weight, i);
            sums.push_back(total);
            tiles.push_back((*objs)[i].tile);
        }
    }
    const engine::Tile* Next() const {
        if (tiles.empty()) {
            engine::Log::Error("The object list is empty or null.");
            return nullptr;
        }
        int64_t roll = weighted_detail::Draw(total);
        if (total == 0) {
            engine::Log::Error("Weighted choice: every weight is 0; nothing can be chosen.");
            return nullptr;
        }
        // The clamp keeps the search below from running past the last sum. The first sum greater
        // than the roll wins: with sums 2, 2, 5 a roll of 1 picks tile 0 and a roll of 2 picks
        // tile 2, so a tile of weight 0 is not chosen.
        roll = std::clamp<int64_t>(roll, 0, total - 1);
        return tiles[static_cast<size_t>(std::upper_bound(sums.begin(), sums.end(), roll) - sums.begin())];
    }

private:
    std::vector<int64_t> sums;
    std::vector<const engine::Tile*> tiles;
    int64_t total = 0;
};

// Grid y runs along world z, so the cell direction (0, 1) looks along (0, 0, 1).
Quaternion LookAlong(Vector2Int d) {
    return Quaternion::LookRotation({static_cast<float>(d.x), 0, static_cast<float>(d.y)});
}

// Cells off the grid read as Null and so are neither wall nor floor in these helpers.
bool IsWall(int x, int y) { return LevelManager::LevelGrid.TypeAt(x, y) == Types::Wall; }
bool IsFloorInGrid(int x, int y) {
    const Cell* c = LevelManager::LevelGrid.Get(x, y);
    return c && c->Type == Types::Floor;
}
bool IsEdge(int x, int y) {
    for (const Cell* e : LevelManager::edgeTiles)
        if (e && e->x == x && e->y == y) return true;
    return false;
}

// Weights are whole numbers; a product past the 32-bit range saturates.
int SaturatedRound(float v) {
    // Written as a negated comparison so that NaN also lands here, since converting NaN or an
    // out-of-range float to int is undefined. In the default rounding mode halves go to the even
    // number: 12.5 becomes 12 and 13.5 becomes 14.
    if (!(v < 2147483647.0f)) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(std::nearbyint(v));
}

// An unset variable reads as 0, which the floor and counter checks in TileWeight rely on.
int IntValue(const IntVariable* v) { return v ? v->Value() : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Pools

engine::Transform* FloorBuilder::Parent(const engine::Handle<engine::GameObject>& map) const {
    return map ? map->transform() : nullptr;
}

// Makes one object under `parent` and returns its behaviour T. Each failure returns null, so
// callers must check the result before they use or pool it.
template <class T>
T* FloorBuilder::MakeFromTemplate(const engine::Template* tmpl, const engine::Handle<engine::GameObject>& parent) {
    if (!tmpl) {
        engine::Log::Error("Floor building has no template for a placed object");
        return nullptr;
    }
    engine::GameObject* go = engine::World::Get().Instantiate(*tmpl, Parent(parent));
    T* behaviour = go ? go->GetComponent<T>() : nullptr;
    if (!behaviour) {
        engine::Log::Error("Template '" + tmpl->name + "' lacks the behaviour floor building needs");
        // Without the behaviour no pool would hold this object, so it is destroyed here and not
        // left standing in the scene.
        if (go) engine::Destroy(go);
    }
    return behaviour;
}

namespace {
// Hands out the object at the pool's use counter, creating and appending one
// when the slot is missing (or its object was destroyed).
template <class T, class Make>
T* HandOut(std::vector<engine::Handle<T>>& pool, int& count, Make make) {
    // The counter is both the number of objects in use this floor and the next slot to try. It
    // advances only on success, so a failed creation leaves no gap and the next request tries the
    // same slot.
    const size_t slot = static_cast<size_t>(count);
    if (slot < pool.size() && pool[slot]) {
        ++count;
        return pool[slot].Get();
    }
    T* made = make();
    if (!made) return nullptr;
    // A slot whose object was destroyed is filled in place, which keeps the indices of the later
    // slots, and so those kept in wallCells, unchanged.
    if (slot < pool.size()) pool[slot] = made;
    else pool.emplace_back(made);
    ++count;
    return made;
}

template <class T>
void ParkFrom(std::vector<engine::Handle<T>>& pool, int from) {
    // Disables the objects from slot `from` to the end but keeps them in the pool for a later
    // floor. With 50 walls pooled and 42 used, slots 49 down to 42 are parked; `from` = 0 parks
    // the whole pool.
    for (int i = static_cast<int>(pool.size()) - 1; i >= from; --i)
        if (T* o = pool[static_cast<size_t>(i)].Get()) o->DisableObject();
}
}  // namespace

// The setup inside runs only when a wall is created; a reused wall keeps its rubble and callback.
// CreatePool sets up its walls the same way, so a change here belongs there too.
WallSetter* FloorBuilder::NextWall() {
    return HandOut(wallObjects, wallObjectCount, [this] {
        WallSetter* wall = MakeFromTemplate<WallSetter>(wallPrefab, wallMap);
        if (wall) {
            if (wallRubble) wall->destructionParticles = wallRubble;
            // The callback outlives this call and may outlive the generator, so it holds a handle
            // that can be tested and not a bare pointer.
            engine::Handle<RoomGenerator> generator(current);
            wall->requestNavMeshUpdate = [generator] {
                if (generator) generator->UpdateNavMesh();
            };
        }
        return wall;
    });
}
TileDestroyable* FloorBuilder::NextTile() {
    return HandOut(tileObjects, tileObjectCount, [this] {
        // configureTile runs once per created object, here or in CreatePool, and not again when
        // the tile is handed out for another floor.
        TileDestroyable* tile = MakeFromTemplate<TileDestroyable>(tilePrefab, environmentMap);
        if (tile && configureTile) configureTile(*tile);
        return tile;
    });
}
Torch* FloorBuilder::NextTorch() {
    return HandOut(torchObjects, torchObjectCount, [this] { return MakeFromTemplate<Torch>(torchPrefab, environmentMap); });
}
TileChest* FloorBuilder::NextChest() {
    return HandOut(chestObjects, chestObjectCount,
                   [this] { return MakeFromTemplate<TileChest>(chestPrefab, environmentMap); });
}

// Fills the pools ahead of use without touching the use counters, so the first floor finds ready
// objects. The counts are no upper limit: HandOut adds more when a floor needs them. An object
// that cannot be made is left out of its pool.
void FloorBuilder::CreatePool(RoomGenerator& generator) {
    current = &generator;
    for (int i = 0; i < wallPoolCount; ++i)
        if (auto* w = MakeFromTemplate<WallSetter>(wallPrefab, wallMap)) {
            if (wallRubble) w->destructionParticles = wallRubble;
            engine::Handle<RoomGenerator> g(current);
            w->requestNavMeshUpdate = [g] {
                if (g) g->UpdateNavMesh();
            };
            wallObjects.emplace_back(w);
        }
    for (int i = 0; i < tilePoolCount; ++i)
        if (auto* t = MakeFromTemplate<TileDestroyable>(tilePrefab, environmentMap)) {
            if (configureTile) configureTile(*t);
            tileObjects.emplace_back(t);
        }
    for (int i = 0; i < torchPoolCount; ++i)
        if (auto* t = MakeFromTemplate<Torch>(torchPrefab, environmentMap)) torchObjects.emplace_back(t);
    for (int i = 0; i < chestPoolCount; ++i)
        if (auto* c = MakeFromTemplate<TileChest>(chestPrefab, environmentMap)) chestObjects.emplace_back(c);
}

void FloorBuilder::RemovePool() {
    // The bugs hang below the walls, so they go down with the wall map's children and only their
    // handles need dropping.
    bugs.clear();
    for (const engine::Handle<engine::GameObject>* map : {&wallMap, &environmentMap}) {
        engine::GameObject* root = map->Get();
        if (!root) continue;
        // Destroys whatever hangs below the two maps, from the last child to the first, working on
        // a list taken beforehand. That includes objects outside the four pools, such as the exit,
        // the entrance and a special room.
        auto children = root->transform()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy((*it)->gameObject());
    }
    wallObjects.clear();
    tileObjects.clear();
    torchObjects.clear();
    chestObjects.clear();
}

// ---------------------------------------------------------------------------
// Clearing and building

void FloorBuilder::ClearRoom(RoomGenerator& generator) {
    // Remembered on entry because walls made later take their navigation callback's generator from
    // `current`.
    current = &generator;
    // Drops of the last floor must not end up inside the next floor's rock.
    if (LootManager* loot = LootManager::Instance()) loot->CollectActiveLoot();
    for (auto* map : {groundMap.Get(), grassMap.Get(), emissiveGroundMap.Get()})
        if (map) map->ClearAllTiles();
    // Bugs are children of pooled walls, and those walls are only parked. Without this a bug would
    // come back with its wall on the next floor.
    for (auto& bug : bugs)
        if (auto* b = bug.Get()) engine::Destroy(b->gameObject());
    bugs.clear();
    for (auto& t : temporaryTiles)
        if (auto* temp = t.Get()) temp->Remove();
    temporaryTiles.clear();
    // The whole of each pool is parked, not just the used part, so this does not depend on the use
    // counters.
    ParkFrom(tileObjects, 0);
    ParkFrom(wallObjects, 0);
    ParkFrom(torchObjects, 0);
    ParkFrom(chestObjects, 0);
    // The special room is made anew for each spawn and has no pool, so it is destroyed and both of
    // its references are dropped.
    if (auto* room = specialRoomObject.Get()) engine::Destroy(room);
    specialRoomObject = nullptr;
    specialRoom = nullptr;
    generator.tileCount = 0;
}

void FloorBuilder::SetTiles(RoomGenerator& generator) {
    // Builds the floor in one pass over the grid: each cell gets its ground, its wall or its
    // standing object. Tilemap entries are gathered first and set in bulk after the loop. The pass
    // draws random numbers as it goes, so a change in cell order or in the number of draws changes
    // the floor a given random state yields.
    current = &generator;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    const size_t n = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
    groundPositions.assign(n, {});
    groundTiles.assign(n, nullptr);
    grassPositions.assign(n, {});
    grassTiles.assign(n, nullptr);
    wallCells.clear();
    // Starting again at 0 makes the pools hand out their first slots anew. WallAt and
    // InstallPhysicsWalls later read these counters as the extent of the current floor.
    wallObjectCount = tileObjectCount = torchObjectCount = chestObjectCount = 0;
    const CaveDataScriptableObject* cave = generator.caveData;
    const GenerationSettingsScriptableObject& settings = generator.Settings();
    if (!LevelManager::LevelGrid.HasCells()) return;
    const GroundDraw ground(cave);

    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Cell& cell = LevelManager::LevelGrid.At(x, y);
            // Column by column, the same order CellGrid uses: with h = 20, cell (3, 4) is entry
            // 64. The loop covers xLength by yLength cells with unchecked At, so these must not
            // exceed the grid's own size.
            const size_t i = static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y);
            const Vector3 map = LevelManager::TileToPositionMap(cell);
            const Vector2Int m{static_cast<int>(std::floor(map.x)), static_cast<int>(std::floor(map.y))};
            const Vector3 world = LevelManager::TileToPositionWorld(Vector3{static_cast<float>(m.x), static_cast<float>(m.y), 0});

            if (cell.Type == Types::Wall) {
                // The zero vector means no floor on any of the four sides. Such a buried wall
                // keeps the default rotation and gets no bug.
                const Vector3 d = GetWallDirection(x, y);
                const bool open = d != Vector3{};
                const Quaternion rotation = open ? Quaternion::LookRotation(d) : Quaternion{};
                if (WallSetter* wall = NextWall()) {
                    wall->transform()->SetPosition(world + TemplateRegistry::OwnTransform(wallPrefab).position);
                    wall->transform()->SetRotation(rotation);
                    if (cave) {
                        // A destructible wall is passed as not open even when it borders floor,
                        // and then gets the cracked material. SetDestructible follows Init because
                        // walls are reused and Init sets them up for this floor.
                        wall->Init(open && !cell.destructible, *cave);
                        if (cell.destructible) wall->SetDestructible(cave->crackedMaterial);
                    }
                    // NextWall has already advanced the counter, so the wall just placed sits at
                    // the counter less one.
                    wallCells.push_back(wallObjectCount - 1);
                    // Bugs sit only on walls that border floor, do not face the up direction and
                    // lie farther than minEntranceDistance from the entrance. The chance is drawn
                    // only for walls that pass these tests.
                    if (open && d != LevelManager::UpDirectionVector3() && LevelManager::entrance &&
                        LevelManager::TileDistance(cell, *LevelManager::entrance) > settings.minEntranceDistance) {
                        const float v = engine::Random::value();
                        if (cave && v <= settings.bugSpawnChance && !cave->bugs.empty()) {
                            // The upper bound is left out of the range, so three kinds give a pick
                            // of 0, 1 or 2.
                            const int pick = engine::Random::Range(0, static_cast<int>(cave->bugs.size()));
                            if (bugPrefab) {
                                // One cell out from the wall towards the floor, turned back to
                                // face the wall. The wall is its parent, which is why ClearRoom
                                // removes bugs on their own.
                                engine::GameObject* go = engine::World::Get().Instantiate(
                                    *bugPrefab, world + d, Quaternion::LookRotation(d * -1.0f), wall->transform());
                                if (auto* bug = go ? go->GetComponent<Bugs>() : nullptr) {
                                    // The flag is true for a wall that faces along world z and
                                    // false for one that faces along x.
                                    bug->Init(cave->bugs[static_cast<size_t>(pick)], d.x == 0 && d.z != 0);
                                    bugs.emplace_back(bug);
                                }
                            }
                        }
                    }
                }
                // Walls get ground below them as well, so a wall that falls during play does not
                // leave a hole in the floor.
                groundPositions[i] = m;
                groundTiles[i] = ground.Next();
            }
            if (cell.isGrass && cave) {
                grassPositions[i] = m;
                grassTiles[i] = cave->grassTiles;
            }
            if (cell.Type == Types::Floor) {
                groundPositions[i] = m;
                groundTiles[i] = ground.Next();
                // Looked up by the tile just drawn, so the emissive layer matches the ground
                // variant. Cells without a match rely on ClearRoom having emptied that map.
                if (auto it = emissiveGroundTiles.find(groundTiles[i]); it != emissiveGroundTiles.end() && emissiveGroundMap)
                    emissiveGroundMap->SetTile(m, it->second);
            }

            const engine::Template* tmpl = nullptr;
            bool turned = false;
            OrientAxis axis = OrientAxis::Any;
            switch (cell.Tile) {
                case Tiles::Exit: tmpl = exitPrefab; break;
                case Tiles::Entrance: tmpl = entrancePrefab; break;
                case Tiles::Lever: tmpl = leverPrefab, turned = true, axis = OrientAxis::Y; break;
                case Tiles::Environment:
                case Tiles::Flower:
                case Tiles::Grass:
                    // Only the placement comes from this template: the object itself is still a
                    // pooled TileDestroyable, and InstantiateTile adds the overwriting object as
                    // its child. The template must therefore be set for the position and rotation
                    // offsets to be right.
                    tmpl = cell.doOverwrite && cell.overwriteObject ? cell.overwriteObject : tilePrefab;
                    turned = true;
                    axis = OrientAxis::Random;
                    break;
                case Tiles::Chest:
                case Tiles::Goldenchest: tmpl = chestPrefab, turned = true; break;
                case Tiles::Torch: tmpl = torchPrefab, turned = true; break;
                // Empty and Temporary cells get nothing in this pass.
                default: break;
            }
            if (tmpl) InstantiateTile(generator, *tmpl, world, x, y, turned, axis);
        }

    SetTilemap(groundMap.Get(), groundPositions, groundTiles);
    SetTilemap(grassMap.Get(), grassPositions, grassTiles);
    // Parking waits until the loop is done, because only then do the counters say how many objects
    // of each pool the floor needs.
    ParkFrom(wallObjects, wallObjectCount);
    ParkFrom(tileObjects, tileObjectCount);
    ParkFrom(torchObjects, torchObjectCount);
    ParkFrom(chestObjects, chestObjectCount);
    InstallPhysicsWalls();
}

void FloorBuilder::InstallPhysicsWalls() {
    // The solid cells must be in place before colliders and layers are bound to them. Each wall
    // finds its cell by its position, so this has to run after SetTiles has placed the walls.
    CellSync::InstallPhysics();
    if (!engine::Physics::HasStaticGrid()) return;
    for (int slot : wallCells) {
        WallSetter* wall = wallObjects[static_cast<size_t>(slot)].Get();
        if (!wall) continue;
        const Cell* cell = LevelManager::PositionToTile(wall->transform()->position());
        if (!cell) continue;
        engine::Physics::BindCellCollider(cell->x, cell->y, wall->col.Get());
        engine::Physics::SetCellLayer(cell->x, cell->y, wall->gameObject()->layer);
    }
    // Standing tiles are answered by their cells too, as their own boxes:
    // deep floors stand hundreds of them, and a cell costs no snapshot entry.
    for (int i = 0; i < tileObjectCount && static_cast<size_t>(i) < tileObjects.size(); ++i)
        if (TileDestroyable* tile = tileObjects[static_cast<size_t>(i)].Get()) tile->BindToCell();
}

WallSetter* FloorBuilder::WallAt(int x, int y) const {
    // A linear search over the walls in use. It stops at the use counter because parked walls keep
    // their old positions and could otherwise answer for a cell of this floor. Null means no wall
    // of this floor stands there.
    for (int i = 0; i < wallObjectCount && static_cast<size_t>(i) < wallObjects.size(); ++i) {
        WallSetter* wall = wallObjects[static_cast<size_t>(i)].Get();
        if (!wall) continue;
        const Cell* c = LevelManager::PositionToTile(wall->transform()->position());
        if (c && c->x == x && c->y == y) return wall;
    }
    return nullptr;
}

void FloorBuilder::SetTilemap(engine::Tilemap* tilemap, const std::vector<Vector2Int>& positions2D,
                              const std::vector<const engine::Tile*>& tiles2D) {
    if (!tilemap) return;
    std::vector<Vector2Int> cells;
    std::vector<const engine::Tile*> tiles;
    cells.reserve(tiles2D.size());
    tiles.reserve(tiles2D.size());
    // Entries without a tile still hold the default position (0, 0). Passing them on would touch
    // that cell over and over, so only pairs with a tile go to the tilemap.
    for (size_t i = 0; i < tiles2D.size() && i < positions2D.size(); ++i)
        if (tiles2D[i]) {
            cells.push_back(positions2D[i]);
            tiles.push_back(tiles2D[i]);
        }
    tilemap->SetTiles(cells, tiles);
}

ITile* FloorBuilder::GetPooledTile(RoomGenerator& generator, const Cell& tile) {
    // The exit and the entrance exist at most once per floor, so one handle each does the work of
    // a pool. The object is made at first need and again if it has been destroyed.
    auto single = [this](auto& handle, const engine::Template* tmpl) -> decltype(handle.Get()) {
        using T = std::remove_pointer_t<decltype(handle.Get())>;
        if (!handle) handle = MakeFromTemplate<T>(tmpl, environmentMap);
        return handle.Get();
    };
    switch (tile.Tile) {
        case Tiles::Environment:
        case Tiles::Flower:
        case Tiles::Grass: return NextTile();
        case Tiles::Chest:
        case Tiles::Goldenchest: return NextChest();
        case Tiles::Torch:
            if (Torch* torch = NextTorch()) {
                // A pooled torch may have been disabled by ParkFrom, and the caller decides by
                // TorchEnabled whether it counts as a light, so it is enabled before it is
                // returned.
                torch->EnableObject();
                return torch;
            }
            return nullptr;
        case Tiles::Exit: return single(exitObject, exitPrefab);
        case Tiles::Entrance: return single(entranceObject, entrancePrefab);
        case Tiles::Lever: {
            // The lever's handle lives in the generator, so both work with the same object. A
            // handle that is empty or holds something other than a TileLever leads to a new lever.
            auto* lever = dynamic_cast<TileLever*>(generator.leverObject.Get());
            if (!lever) {
                lever = MakeFromTemplate<TileLever>(leverPrefab, environmentMap);
                generator.leverObject = lever;
            }
            return lever;
        }
        default: return nullptr;
    }
}

void FloorBuilder::Register(int x, int y, ITile* tile) {
    // The first object on a cell keeps it. Registering the same object again is no conflict, which
    // matters for a reused single such as the lever.
    if (ITile* there = LevelManager::Tiles.Get({x, y}); there && there != tile) {
        engine::Log::Error("Cell (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") already holds an object; the second one is not registered");
        return;
    }
    LevelManager::Tiles.Set({x, y}, tile);
}

void FloorBuilder::InstantiateTile(RoomGenerator& generator, const engine::Template& tileTemplate, Vector3 worldPosition,
                                   int cellX, int cellY, bool orientTile, OrientAxis orientAxis) {
    // Gets the cell's object, places and turns it, then runs the setup of each kind it turns out
    // to be. The cell's Tile must be set beforehand, because it decides which pool the object
    // comes from; the template gives the offsets, and only for Temporary cells the object itself.
    current = &generator;
    Cell* cell = LevelManager::LevelGrid.Get(cellX, cellY);
    if (!cell) {
        engine::Log::Error("Floor building was asked to place an object off the grid at (" + std::to_string(cellX) +
                           ", " + std::to_string(cellY) + ")");
        return;
    }
    engine::GameObject* go = nullptr;
    ITile* tile = nullptr;
    if (cell->Tile == Tiles::Temporary) {
        go = engine::World::Get().Instantiate(tileTemplate, Parent(environmentMap));
        for (auto& c : go->Components())
            if ((tile = dynamic_cast<ITile*>(c.get()))) break;
    } else {
        tile = GetPooledTile(generator, *cell);
        go = tile ? tile->GetGameObject() : nullptr;
    }
    if (!go) return;

    const TemplateRegistry::Own own = TemplateRegistry::OwnTransform(&tileTemplate);
    go->transform()->SetPosition(worldPosition + own.position);
    // The template's own rotation is applied first and the cell's direction on top. Without
    // orientation the rotation is reset, so a reused object does not keep its turn from an earlier
    // floor.
    go->transform()->SetRotation(orientTile ? OrientTile(cellX, cellY, orientAxis) * own.rotation : Quaternion{});

    if (auto* destroyable = dynamic_cast<TileDestroyable*>(tile)) {
        const CaveDataScriptableObject* cave = generator.caveData;
        std::vector<Candidate> grass;
        const std::vector<Candidate>* candidates = nullptr;
        if (cave) {
            // Grass has a single candidate, wrapped in a list so that it passes the same floor
            // range and weight checks as the others.
            if (cell->Tile == Tiles::Grass) {
                grass.push_back(cave->grassTile);
                candidates = &grass;
            } else {
                candidates = cell->Tile == Tiles::Flower ? &cave->flowerTiles : &cave->environmentTiles;
            }
        }
        TileScriptableObject* definition = candidates ? ChooseTile(generator, *candidates) : nullptr;
        if (!definition) {
            engine::Log::Error("No tile kind fits cell (" + std::to_string(cellX) + ", " + std::to_string(cellY) +
                               ") on this floor; the cell is left empty");
            // The cell must read as empty again, or IsWalkable could keep counting it as blocked
            // with nothing on it. The pooled object is disabled and nothing is registered.
            cell->ClearTile();
            destroyable->DisableObject();
            return;
        }
        destroyable->Init(definition);
        if (cell->doOverwrite && cell->overwriteObject) {
            // The cover is a child of the tile and takes its final position and rotation, so it
            // has to come after the placement above.
            engine::GameObject* cover = engine::World::Get().Instantiate(*cell->overwriteObject, go->transform()->position(),
                                                                         go->transform()->rotation(), go->transform());
            destroyable->overwriteObject = cover;
            for (auto& c : cover->Components())
                if (auto* overwrite = dynamic_cast<Interfaces::IOverwrite*>(c.get())) overwrite->Init(destroyable);
        }
    }
    if (auto* temporary = dynamic_cast<TileTemporary*>(tile)) {
        temporary->Init();
        temporaryTiles.emplace_back(temporary);
    }
    if (auto* chest = dynamic_cast<TileChest*>(tile)) {
        // Golden chests share one data set across caves, while ordinary ones take the cave's.
        // Without a cave an ordinary chest gets default ChestData: common rarity and no loot
        // table.
        if (cell->Tile == Tiles::Goldenchest) chest->Init(goldenChestData);
        else if (generator.caveData) chest->Init(generator.caveData->regularChestData);
        else chest->Init(ChestData{});
    }
    if (auto* lever = dynamic_cast<TileLever*>(tile)) lever->Init();
    // Turns the entrance towards the wall next to it, replacing the rotation set above. With the
    // entrance at (5, 5) and the wall at (5, 6) it faces (0, 0, 1).
    if (dynamic_cast<TileEntrance*>(tile) && LevelManager::entrance) {
        const Cell* e = LevelManager::entrance;
        if (const Cell* wall = LevelManager::GetAdjacentWall(e->x, e->y))
            go->transform()->SetForward({static_cast<float>(wall->x - e->x), 0, static_cast<float>(wall->y - e->y)});
    }
    if (auto* light = dynamic_cast<LightSource*>(tile)) {
        auto* torch = dynamic_cast<Torch*>(light);
        // A torch that is switched off is neither configured nor registered, while other light
        // sources are always registered.
        if (!torch || torch->TorchEnabled) {
            if (torch) {
                generator.ConfigureTorch(*torch);
                if (cell->isSecretRoom) {
                    // A secret room's torch starts unlit and is kept in the generator so that it
                    // can be reached later. It is toggled after ConfigureTorch and before it is
                    // registered as a light.
                    torch->ToggleState(false, false, false);
                    generator.secretRoomTorch = torch;
                }
            }
            generator.RegisterLightSource(light);
        }
    }
    // The chest in a secret room faces against the floor's up direction, whatever OrientTile
    // chose.
    if (cell->Tile == Tiles::Goldenchest && cell->isSecretRoom)
        go->transform()->SetForward(LevelManager::UpDirectionVector3() * -1.0f);
    Register(cellX, cellY, tile);
}

// ---------------------------------------------------------------------------
// Orientation

Quaternion FloorBuilder::OrientTile(int x, int y, OrientAxis axis) const {
    Vector2Int d{0, 0};
    // Any looks for a wall to stand against, X and Y prefer floor on the positive side, then on
    // the negative side, and Random ignores the surroundings. Each case leaves a direction of
    // length one, which LookRotation needs.
    switch (axis) {
        case OrientAxis::Any: {
            const Vector2Int tries[4] = {GetFreeDirection(x, y, 1, 0), GetFreeDirection(x, y, -1, 0),
                                         GetFreeDirection(x, y, 0, 1), GetFreeDirection(x, y, 0, -1)};
            for (const Vector2Int& t : tries)
                if (t != Vector2Int{0, 0}) {
                    d = t;
                    break;
                }
            if (d == Vector2Int{0, 0}) {
                static const Vector2Int dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                // No wall gave a direction, so one of the four is drawn. The mask keeps the index
                // within the array.
                d = dirs[engine::Random::Range(0, 4) & 3];
            }
            break;
        }
        case OrientAxis::X:
            if (IsFloorInGrid(x + 1, y)) d = {1, 0};
            else if (IsFloorInGrid(x - 1, y)) d = {-1, 0};
            else d = engine::Random::Range(0, 2) == 0 ? Vector2Int{1, 0} : Vector2Int{-1, 0};
            break;
        case OrientAxis::Y:
            if (IsFloorInGrid(x, y + 1)) d = {0, 1};
            else if (IsFloorInGrid(x, y - 1)) d = {0, -1};
            else d = engine::Random::Range(0, 2) == 0 ? Vector2Int{0, 1} : Vector2Int{0, -1};
            break;
        case OrientAxis::Random: {
            // Two separate draws, the first for the sign and the second for the axis, so the four
            // directions come up about equally often.
            const float a = engine::Random::value();
            const float b = engine::Random::value();
            const int s = a > 0.5f ? 1 : -1;
            d = b > 0.5f ? Vector2Int{s, 0} : Vector2Int{0, s};
            break;
        }
    }
    return LookAlong(d);
}

Vector2Int FloorBuilder::GetFreeDirection(int x, int y, int dx, int dy) {
    // Tests for a wall on the side (dx, dy) and returns the direction facing away from it, or zero
    // when that side has none. At (4, 4) with (1, 0), a wall at (5, 4) and none at (3, 4) give
    // (-1, 0).
    if (!IsWall(x + dx, y + dy)) return {0, 0};
    if (!IsWall(x - dx, y - dy)) return {-dx, -dy};
    // Here walls stand on both opposite sides, so the object turns along the passage, away from a
    // closed end. With (1, 0) at (4, 4) the ends are (4, 3) and (4, 5); a wall at (4, 3) gives (0,
    // 1). Edge tiles count as closed ends only after both wall tests, and a passage open at both
    // ends gives zero.
    const int cx = x - dy, cy = y - dx;
    const int ex = x + dy, ey = y + dx;
    if (IsWall(cx, cy)) return {dy, dx};
    if (IsWall(ex, ey)) return {-dy, -dx};
    if (IsEdge(cx, cy)) return {dy, dx};
    if (IsEdge(ex, ey)) return {-dy, -dx};
    return {0, 0};
}

Vector3 FloorBuilder::GetWallDirection(int x, int y) {
    // The first floor neighbour in this order decides, so a wall with floor on several sides faces
    // only one of them. Grid y becomes world z. SetTiles treats the zero result as a buried wall.
    if (IsFloorInGrid(x, y + 1)) return {0, 0, 1};
    if (IsFloorInGrid(x, y - 1)) return {0, 0, -1};
    if (IsFloorInGrid(x + 1, y)) return {1, 0, 0};
    if (IsFloorInGrid(x - 1, y)) return {-1, 0, 0};
    return {};
}

// ---------------------------------------------------------------------------
// Tile choice

int FloorBuilder::TileWeight(const RoomGenerator& generator, const Candidate& candidate, bool isMaxFloor,
                             float potionValue) const {
    // Weight 0 takes a candidate out of the draw. Candidates with a bonusMultiplier of at most 1
    // depend only on the floor; those above 1 must also pass the conditions further down. This is
    // more than a query: the rune rock branch changes LevelManager state, so an extra call can
    // alter later results.
    if (!candidate.tile) return 0;
    const Vector2Int range = candidate.tile->GetFloorRange(LevelManager::CaveVariant);
    const int f = IntValue(generator.floorNumber);
    // The floor is capped for the upper bound only, so a tile allowed up to MaxFloor stays
    // available beyond it. With MaxFloor 20 and a range ending at 20, floor 25 still passes.
    if (f < range.x || std::min(f, LevelManager::MaxFloor) > range.y) return 0;
    auto base = [&] {
        // The bonus applies only from MaxFloor on: weight 10 with multiplier 1.5 gives 15 there
        // and 10 on earlier floors.
        return isMaxFloor ? SaturatedRound(static_cast<float>(candidate.weight) * candidate.bonusMultiplier)
                          : candidate.weight;
    };
    if (candidate.bonusMultiplier <= 1) return base();

    bool earlyPlayer = false;
    if (gameData && gameData->achievementDatabase) {
        const AchievementAdditionalData& counters = gameData->achievementDatabase->additionalData;
        // Unset counters read as 0, so they count as an early player. Without a database the flag
        // stays false.
        earlyPlayer = IntValue(counters.totalFloorCount) <= 5 && IntValue(counters.totalDeathCount) < 2;
    }
    const bool ownsRuneRock =
        playerInventory && runeRock && playerInventory->InventoryDictionary.find(runeRock->itemId) !=
                                           playerInventory->InventoryDictionary.end();
    // Below the target floor, any one of the three conditions is enough for the normal weight,
    // scaled by the rarity potion.
    if (f < LevelManager::GetVoidFarmerTarget() && (earlyPlayer || ownsRuneRock || LevelManager::GetHasForcedVoidRock()))
        return SaturatedRound(static_cast<float>(base()) * potionValue);
    // Otherwise the rune rock gets a weight meant to swamp the rest, and the other bonus
    // candidates get 0. Raising the target and setting the flag makes the test above pass from
    // then on, so the forcing does not repeat while both stay set.
    if (candidate.tile == runeRockTile) {
        LevelManager::SetVoidFarmerTarget(INT_MAX);
        LevelManager::SetHasForcedVoidRock(true);
        return 1000000;
    }
    return 0;
}

TileScriptableObject* FloorBuilder::ChooseTile(const RoomGenerator& generator, const std::vector<Candidate>& candidates) const {
    // Floor and potion are read once, so all candidates are weighed under the same terms. Without
    // a potion the factor is 1 and changes nothing.
    const bool isMaxFloor = IntValue(generator.floorNumber) >= LevelManager::MaxFloor;
    const float potion = rarityPotion ? rarityPotion->GetCurrentValue() : 1.0f;
    return Utility<Candidate, TileScriptableObject*>::GetRandomWeightedObj(
        candidates, [&](const Candidate& c) { return TileWeight(generator, c, isMaxFloor, potion); },
        [](const Candidate& c) { return c.tile; });
}

// ---------------------------------------------------------------------------
// Special room and the lever during play

void FloorBuilder::SpawnSpecial(RoomGenerator& generator, Vector2Int origin, const engine::Template& roomPrefab) {
    current = &generator;
    // The block's centre, half a cell before the origin cell on both axes,
    // turned to the floor's up direction before the room's lights spread.
    const Vector3 at = LevelManager::GetWorldPosition(origin.x, origin.y) + Vector3{-0.5f, 0, -0.5f};
    // A zero up direction gives no rotation to look along, so the room then keeps the default one.
    const Vector3 up = LevelManager::UpDirectionVector3();
    const Quaternion turn = up.sqrMagnitude() > 0 ? Quaternion::LookRotation(up) : Quaternion{};
    engine::GameObject* go = engine::World::Get().Instantiate(roomPrefab, at, turn, Parent(environmentMap));
    if (!go) return;
    // Stored before the component check, so ClearRoom can destroy the object even when it has no
    // SpecialRoomPrefab.
    specialRoomObject = go;
    auto* room = go->GetComponent<SpecialRoomPrefab>();
    if (!room) return;
    specialRoom = room;
    for (auto& handle : room->lightSources) {
        LightSource* light = handle.Get();
        if (!light) continue;
        generator.RegisterLightSource(light);
        // The cell is found from the light's world position, so the room must already be placed
        // and turned. A light off the grid is registered but lights no cell.
        if (Cell* c = LevelManager::PositionToTile(light->transform()->position()))
            generator.SetLightLevel(*c, light->overwriteLevel, light->lightColor);
    }
    room->Init();
}

void FloorBuilder::SpawnKey(RoomGenerator& generator, Vector2Int position) {
    current = &generator;
    Cell* cell = LevelManager::LevelGrid.Get(position.x, position.y);
    if (!cell) {
        engine::Log::Error("The lever was asked for off the grid at (" + std::to_string(position.x) + ", " +
                           std::to_string(position.y) + "); no lever is placed");
        return;
    }
    // A registered lever does not block a cell, since the same lever object is moved rather than
    // duplicated. Anything else registered there does, even if the cell's Tile reads Empty.
    auto free = [](const Cell& c) {
        ITile* there = LevelManager::Tiles.Get(c.AsVector2());
        return c.Type == Types::Floor && c.Tile == Tiles::Empty && (!there || dynamic_cast<TileLever*>(there));
    };
    if (!free(*cell)) {
        // The nearest empty floor cell, breadth first.
        const int w = LevelManager::xLength, h = LevelManager::yLength;
        std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        std::deque<Cell*> queue{cell};
        seen[static_cast<size_t>(cell->x * h + cell->y)] = 1;
        Cell* found = nullptr;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        while (!queue.empty() && !found) {
            Cell* c = queue.front();
            queue.pop_front();
            for (auto& s : steps) {
                Cell* nb = LevelManager::LevelGrid.Get(c->x + s[0], c->y + s[1]);
                // Marked when first met and not when taken from the queue, so no cell is queued
                // twice. The index x * h + y matches the size of `seen`.
                if (!nb || seen[static_cast<size_t>(nb->x * h + nb->y)]) continue;
                seen[static_cast<size_t>(nb->x * h + nb->y)] = 1;
                if (free(*nb)) {
                    found = nb;
                    break;
                }
                // The search passes over occupied floor but not through walls, so the cell found
                // is joined to the requested one by orthogonal steps over floor.
                if (nb->Type == Types::Floor) queue.push_back(nb);
            }
        }
        if (!found) {
            engine::Log::Error("No empty floor cell is left for the lever; no lever is placed");
            return;
        }
        cell = found;
    }
    // Must come before InstantiateTile, whose GetPooledTile picks the lever by the cell's Tile.
    cell->Tile = Tiles::Lever;
    const Vector3 map = LevelManager::TileToPositionMap(*cell);
    const Vector3 world =
        LevelManager::TileToPositionWorld(Vector3{std::floor(map.x), std::floor(map.y), 0});
    if (leverPrefab) InstantiateTile(generator, *leverPrefab, world, cell->x, cell->y, false, OrientAxis::Any);
    // The floor may already be in play, so this one cell is brought up to date in physics and
    // navigation without a full install.
    CellSync::RefreshCell(cell->x, cell->y);
}

}  // namespace game
