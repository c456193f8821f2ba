/*
 * Turns a seed into a cave floor: random walkers carve the shared LevelManager::LevelGrid,
 * smoothing and flood fills shape the result into rooms joined by passages, and later steps mark
 * cells as entrance, exit, chests, plants, environment and torches. FullGenerate runs these steps
 * in a fixed order, because they read the cell types, tiles and light levels left by the ones
 * before. The builder, if there is one, creates the objects. The lighting part spreads light over
 * the floor cells and bakes it into a texture, shown at once or through a timed blend that Update
 * advances.
 */
#include "game/Generation/RoomGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/FloorBuilder.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/LightSource.h"
#include "game/Generation/LightingSettingsSO.h"
#include "game/Generation/NavMeshBaker.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Generation/WalkerManager.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/CreatureTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/Torch.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::Random;
using engine::Vector2;
using engine::Vector2Int;
using Types = Cell::Types;
using Tiles = Cell::Tiles;

namespace {

// Side directions where an order matters: right, left, up, down.
constexpr Vector2Int kSides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The carving gives up after this many walker steps per grid cell.
constexpr long long kWalkerStepsPerCell = 200;

// Mixes the floor's seed with the attempt number, so a retry draws a different random sequence,
// yet the same floor seed leads to the same retries. The arithmetic uses unsigned values because
// it wraps round, which is undefined for signed integers. Attempt 0 does not come here; it runs on
// the floor's own seed.
int DerivedSeed(int floorSeed, int attempt) {
    uint32_t s = static_cast<uint32_t>(floorSeed) ^ (0x9E3779B9u * static_cast<uint32_t>(attempt));
    s = s * 747796405u + 2891336453u;
    s ^= s >> 16;
    return static_cast<int>(s);
}

// These helpers let an asset that was not found count as locked, inactive or zero, so the
// generation steps can use them without testing for null first.
bool SkillUnlocked(const SkillSO* skill) { return skill && skill->IsUnlocked(); }
bool PotionActive(const PotionSO* potion) { return potion && potion->IsActive(); }
float PotionValue(const PotionSO* potion) { return potion ? potion->GetCurrentValue() : 0.0f; }
int FloorNumber(const IntVariable* floor) { return floor ? floor->Value() : 0; }

}  // namespace

// Builds the generator and its helpers on one game object: the builder with its parents, tilemaps
// and templates, the shared effects and the mesh baker. Nothing is generated yet. With randomSeed
// on, each InitGrid draws a new seed, and until the generator is given settings, Settings()
// supplies defaults.
RoomGenerator* RoomGenerator::AddToCaveScene(engine::GameObject& go) {
    auto* generator = go.AddComponent<RoomGenerator>();
    generator->randomSeed = true;
    // Has to come before the TemplateRegistry::Find calls below, which look up the cave's
    // templates.
    CaveTemplates::Register();

    auto* environment = engine::GameObject::Create("Environment", go.transform());
    auto* walls = engine::GameObject::Create("Walls", go.transform());
    auto tilemap = [&go](const char* name, int order) {
        auto* map = engine::GameObject::Create(name, go.transform());
        // Map cell (mx, my) centres on the world position (mx + 1, 0, my + 1).
        map->transform()->SetPosition({0.5f, 0, 0.5f});
        auto* t = map->AddComponent<engine::Tilemap>();
        t->sortingOrder = order;
        t->lit = true;
        return t;
    };
    auto* builder = go.AddComponent<FloorBuilder>();
    builder->environmentMap = environment;
    builder->wallMap = walls;
    // The three maps share one position, so only their sorting order separates ground, grass and
    // glowing ground.
    builder->groundMap = tilemap("Ground", -30);
    builder->grassMap = tilemap("Grass", -29);
    builder->emissiveGroundMap = tilemap("GlowingGround", -28);
    builder->wallPrefab = TemplateRegistry::Find(CaveTemplates::Wall);
    builder->tilePrefab = TemplateRegistry::Find(CaveTemplates::Tile);
    builder->chestPrefab = TemplateRegistry::Find(CaveTemplates::Chest);
    builder->torchPrefab = TemplateRegistry::Find(CaveTemplates::Torch);
    builder->entrancePrefab = TemplateRegistry::Find(CaveTemplates::Entrance);
    builder->exitPrefab = TemplateRegistry::Find(CaveTemplates::Exit);
    builder->leverPrefab = TemplateRegistry::Find(CaveTemplates::Lever);
    builder->bugPrefab = &CreatureTemplates::Bug();
    // One break effect for all tiles rather than five particle systems in
    // each pooled tile: deep floors pool hundreds of tiles.
    if (const engine::Template* fxTemplate = TemplateRegistry::Find(CaveTemplates::TileBreak)) {
        engine::GameObject* fx = engine::World::Get().Instantiate(*fxTemplate, go.transform());
        std::vector<engine::ParticleSystem*> parts = fx->GetComponentsInChildren<engine::ParticleSystem>(true);
        // Pads or trims the list to five entries, so the indexed reads below stay in range when
        // the template holds fewer systems. A missing one is passed on as null.
        parts.resize(5, nullptr);
        // The cave's tiles share one copy of their template's shared part,
        // with the cave's break effect in it.
        builder->configureTile = [root = engine::Handle<engine::ParticleSystem>(parts[0]),
                                  sparks = engine::Handle<engine::ParticleSystem>(parts[1]),
                                  pieces = engine::Handle<engine::ParticleSystem>(parts[2]),
                                  shockwave = engine::Handle<engine::ParticleSystem>(parts[3]),
                                  smoke = engine::Handle<engine::ParticleSystem>(parts[4]),
                                  base = std::shared_ptr<TileDestroyable::Shared>(),
                                  cave = std::shared_ptr<TileDestroyable::Shared>()](TileDestroyable& tile) mutable {
            // The copy is made for the first tile, and again when a tile brings a shared part
            // other than the one last copied. Copying leaves the template's own shared part
            // unchanged, so other users of it keep their effects. The two captured pointers are
            // the lambda's memory between calls, which is why it is mutable.
            if (!cave || tile.shared != base) {
                base = tile.shared;
                cave = std::make_shared<TileDestroyable::Shared>(base ? *base : TileDestroyable::Shared{});
                cave->destroyParticles = root;
                cave->particleSparks = sparks;
                cave->particlePieces = pieces;
                cave->particleShockwave = shockwave;
                cave->particleSmoke = smoke;
            }
            tile.shared = cave;
        };
    }
    if (const engine::Template* rubble = TemplateRegistry::Find(CaveTemplates::WallRubble))
        builder->wallRubble = engine::World::Get().Instantiate(*rubble, go.transform())->GetComponentInChildren<engine::ParticleSystem>(true);

    auto& registry = engine::AssetRegistry::Get();
    if (!generator->floorNumber) generator->floorNumber = registry.Find<IntVariable>("FloorNumber");
    builder->runeRockTile = registry.Find<TileScriptableObject>("Tile RuneRock");
    builder->runeRock = registry.Find<ItemScriptableObject>("Item RuneRock");
    builder->rarityPotion = registry.Find<PotionSO>("RarityPotion");
    builder->playerInventory = registry.Find<Inventory>("PlayerInventory");
    builder->gameData = registry.Find<GameData>("GameData");
    builder->goldenChestData.chestTop = "rounded:#ffe080:#5a3a08";
    builder->goldenChestData.chestBottom = "GoldenChest";
    builder->goldenChestData.lootTable = registry.Find<LootTableScriptableObject>("LootTable GoldenChest");
    builder->goldenChestData.rarity = ItemScriptableObject::ItemRarities::Epic;
    builder->goldenChestData.openSound = registry.Find<AudioEventSO>("ChestOpen");
    generator->building = builder;

    auto* nav = engine::GameObject::Create("NavMesh", go.transform());
    generator->navMeshBaker = nav->AddComponent<NavMeshBaker>();
    return generator;
}

// The fallback is one default-constructed object that lives until the program ends, so the
// returned reference stays valid and callers need no null check.
const GenerationSettingsScriptableObject& RoomGenerator::Settings() const {
    static const GenerationSettingsScriptableObject defaults;
    return settings ? *settings : defaults;
}

// ---------------------------------------------------------------------------
// Pipeline

void RoomGenerator::FullGenerate(bool doSpecial) {
    if (!settings) engine::Log::Error("RoomGenerator has no generation settings; using the defaults");
    // Clearing comes first, while the old grid and its cells still exist. ResetRoom then replaces
    // the grid, and InitGrid seeds the random generator before anything is carved.
    ClearRoom();
    ResetRoom();
    InitGrid(LevelManager::LevelGrid);
    CarveAndJoin(doSpecial);
    // Entrance and exit come first, since chests, flowers, environment and placed objects measure
    // their distance from them. Torches follow the environment because they look at what a cell
    // already holds.
    AddPOIs();
    GenerateEnvironment();
    PlaceTorches();
    if (doSpecial && specialSettings.specialRoomPrefab) SpawnSpecial(SpecialOrigin(), *specialSettings.specialRoomPrefab);
    ApplyCaveVariant();
    SetTiles();
    ApplyLighting();
    // Baked last, after the builder has placed its objects, so that the meshes can take account of
    // them.
    if (Settings().useNavMesh && navMeshBaker) navMeshBaker->Init();
}

// Repeats the whole carving until a room survives, up to RoomRetries extra times, and leaves
// mainRoom, allRooms and LevelManager::edgeTiles ready for the placing steps. Rooms are searched
// and polished twice because polishing moves walls, so the first list may no longer match the
// grid. If the retries fail too, a small block at the centre serves as the room, which is why
// allRooms has a front() to read at the end.
void RoomGenerator::CarveAndJoin(bool doSpecial) {
    const GenerationSettingsScriptableObject& s = Settings();
    for (int attempt = 0; attempt <= RoomRetries; ++attempt) {
        if (attempt > 0) {
            engine::Log::Warning("Floor " + std::to_string(LevelManager::seed) + " has no room larger than " +
                                 std::to_string(s.roomThreshold) + " cells; carving again (attempt " +
                                 std::to_string(attempt) + ")");
            // Grid and tileCount are reset together: WalkerGenerate compares the count with the
            // wanted share of the grid, and a count left from the failed attempt would stop the
            // new carving too early.
            LevelManager::LevelGrid.Fill();
            tileCount = 0;
            Random::InitState(DerivedSeed(LevelManager::seed, attempt));
        }
        // Placed before the walkers start, so its cells count towards the fill. Their isSpecial
        // mark then shields them from the smoothing that follows.
        if (doSpecial) PlaceSpecial(SpecialOrigin(), specialSettings.SpecialRoomWidth, specialSettings.SpecialRoomHeight);
        WalkerStart();
        AddCellularAutomaton(s.cAIterations);
        CreateRooms();
        PolishRoom();
        CreateRooms();
        PolishRoom();
        if (!allRooms.empty()) break;
    }
    if (allRooms.empty()) {
        engine::Log::Error("Floor " + std::to_string(LevelManager::seed) +
                           " found no room after carving again; a small room is carved at the centre");
        CarveFallbackRoom();
    }
    if (allRooms.size() >= 2)
        engine::Log::Error("The cave stayed split into " + std::to_string(allRooms.size()) +
                           " rooms; the floor is built around the largest");
    // Connecting and polishing can open cells on the border, so the ring is closed after the last
    // of them. Edge tiles are published after that, because closing the ring turns floor into wall
    // and so changes which cells lie beside one.
    SealOuterRing();
    mainRoom = allRooms.front().get();
    PublishEdgeTiles();
}

// Carves a block of up to 5 by 5 floor cells around the centre, with a ring of wall about it. The
// limits keep the block off the grid's border: on a 3 by 3 grid with its centre at 1, x0 and x1
// both become 1 and a single cell is opened. Floor that already lies in the ring stays open. The
// new room replaces whatever allRooms held.
void RoomGenerator::CarveFallbackRoom() {
    CellGrid& grid = LevelManager::LevelGrid;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    const int cx = LevelManager::xLengthHalf, cy = LevelManager::yLengthHalf;
    const int x0 = std::max(1, cx - 2), x1 = std::min(w - 2, cx + 2);
    const int y0 = std::max(1, cy - 2), y1 = std::min(h - 2, cy + 2);
    std::vector<Cell*> cells;
    for (int x = x0 - 1; x <= x1 + 1; ++x)
        for (int y = y0 - 1; y <= y1 + 1; ++y) {
            Cell* c = grid.Get(x, y);
            if (!c) continue;
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
                c->Type = Types::Floor;
                cells.push_back(c);
            } else if (c->Type != Types::Floor) {
                c->Type = Types::Wall;
            }
        }
    allRooms.clear();
    allRooms.push_back(std::make_unique<Room>(std::move(cells), grid));
}

void RoomGenerator::SealOuterRing() {
    CellGrid& grid = LevelManager::LevelGrid;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
            Cell& c = grid.At(x, y);
            // Only floor is changed; solid rock on the border keeps its Null type.
            if (c.Type == Types::Floor) c.Type = Types::Wall;
        }
}

void RoomGenerator::PublishEdgeTiles() {
    // The last polish ran after the room was found: keep the cells that are
    // still floor with a wall beside them, in their order.
    const CellGrid& grid = LevelManager::LevelGrid;
    std::vector<Cell*> kept;
    kept.reserve(mainRoom->edgeTiles.size());
    for (Cell* c : mainRoom->edgeTiles) {
        if (c->Type != Types::Floor) continue;
        for (auto d : kSides)
            if (grid.TypeAt(c->x + d.x, c->y + d.y) == Types::Wall) {
                kept.push_back(c);
                break;
            }
    }
    mainRoom->edgeTiles = kept;
    // The room keeps a copy and LevelManager takes the list itself. Chests, the secret room,
    // flowers and torches pick from the latter, so its order, together with the seed, decides
    // where they land.
    LevelManager::edgeTiles = std::move(kept);
}

// A shorter run without smoothing, rooms or placed features: the raw shape left by the walkers
// goes straight to the builder. Afterwards mainRoom is null and LevelManager::edgeTiles is empty.
void RoomGenerator::RegenerateRoom() {
    ClearRoom();
    ResetRoom();
    InitGrid(LevelManager::LevelGrid);
    WalkerStart();
    SetTiles();
}

// Drops the pointers to cells before the grid is replaced, since chests, rooms, glow cells and the
// LevelManager entries refer to cells of the old one. Lighting is reset last because it clears the
// light of the cells in the new grid.
void RoomGenerator::ResetRoom() {
    chests.clear();
    allRooms.clear();
    mainRoom = nullptr;
    lightSources.clear();
    glowCells.clear();
    secretRoomTiles.clear();
    secretRoomWalls.clear();
    secretRoomTorch = nullptr;
    LevelManager::entrance = nullptr;
    LevelManager::exit = nullptr;
    LevelManager::lever = nullptr;
    LevelManager::edgeTiles.clear();
    const GenerationSettingsScriptableObject& s = Settings();
    int w = s.mapWidth, h = s.mapHeight;
    // Three is the smallest side that leaves a cell inside the outer ring, which SealOuterRing
    // keeps closed.
    if (w < 3 || h < 3) {
        engine::Log::Error("Generation settings ask for a " + std::to_string(w) + " x " + std::to_string(h) +
                           " grid; using 3 x 3 at least");
        w = std::max(w, 3);
        h = std::max(h, 3);
    }
    LevelManager::LevelGrid = CellGrid(w, h);
    LevelManager::Tiles.Clear();
    ResetLighting();
}

void RoomGenerator::InitGrid(CellGrid& grid) {
    // The lower bound is written as a subtraction because 2147483648 does not fit an int. The
    // drawn seed is published and fed to the random generator, so a floor can be repeated by
    // putting that value in seed with randomSeed off.
    if (randomSeed) seed = Random::Range(-2147483647 - 1, 2147483647);
    LevelManager::seed = seed;
    Random::InitState(seed);
    grid.Fill();
    LevelManager::SetGridSize(grid.Width(), grid.Height());
    groundColliderSize = {static_cast<float>(grid.Width()), 0, static_cast<float>(grid.Height())};
}

// Opens a block of cells centred on the origin. With an origin x of 20 and a width of 6, columns
// 17 to 22 are carved. Cells on or beyond the outer ring are skipped one by one, so a block that
// is too large is cut rather than dropped.
void RoomGenerator::PlaceSpecial(Vector2Int origin, int width, int height) {
    CellGrid& grid = LevelManager::LevelGrid;
    if (std::string p = Settings().SpecialBlockProblem(width, height); !p.empty())
        engine::Log::Error("Special room: " + p + "; only its part inside the grid is carved");
    for (int x = origin.x - width / 2; x < origin.x + width / 2; ++x)
        for (int y = origin.y - height / 2; y < origin.y + height / 2; ++y) {
            // Bounds-safe: the block never reaches the outer ring.
            if (x < 1 || y < 1 || x > grid.Width() - 2 || y > grid.Height() - 2) continue;
            Cell& c = grid.At(x, y);
            c.Type = Types::Floor;
            c.isSpecial = true;
            ++tileCount;
        }
}

// Starts with a single walker at the centre and adds to tileCount without resetting it. The count
// is cleared by ClearRoom for a new floor and by CarveAndJoin for a retry.
void RoomGenerator::WalkerStart() {
    const GenerationSettingsScriptableObject& s = Settings();
    walkers.clear();
    walkers.emplace_back(Vector2{static_cast<float>(LevelManager::xLengthHalf), static_cast<float>(LevelManager::yLengthHalf)},
                         WalkerManager::GetRandomDirection(), s.redirectChance, s.removeChance, s.createChance);
    LevelManager::LevelGrid.At(LevelManager::xLengthHalf, LevelManager::yLengthHalf).Type = Types::Floor;
    ++tileCount;
    WalkerGenerate();
}

void RoomGenerator::WalkerGenerate() {
    const GenerationSettingsScriptableObject& s = Settings();
    CellGrid& grid = LevelManager::LevelGrid;
    const float cells = static_cast<float>(grid.Count());
    const long long cap = kWalkerStepsPerCell * grid.Count();
    long long steps = 0;
    // The share is checked once per round, after each walker has opened its cell, so the result
    // can pass the goal slightly. With 2500 cells and a fill of 0.4 the loop ends at 1000 counted
    // cells or a few more. A round in which the walkers stand on existing floor adds nothing, so
    // the step cap is what guarantees an end.
    while (static_cast<float>(tileCount) / cells < s.fillPercentage) {
        // A round counts as one step however many walkers there are: a 50 by 50 grid allows 200 *
        // 2500 = 500,000 of them. Reaching the cap keeps what has been carved so far.
        if (++steps > cap) {
            engine::Log::Error("Carving stopped after " + std::to_string(cap) + " walker steps at " +
                               std::to_string(tileCount) + " of " + std::to_string(grid.Count()) +
                               " cells; the fill asked for cannot be reached");
            break;
        }
        for (const WalkerObject& w : walkers) {
            Cell& c = grid.At(static_cast<int>(w.Position.x), static_cast<int>(w.Position.y));
            if (c.Type != Types::Floor) {
                c.Type = Types::Floor;
                ++tileCount;
            }
        }
        WalkerManager::ChanceToRemove(walkers);
        WalkerManager::ChanceToRedirect(walkers);
        WalkerManager::ChanceToCreate(walkers, s.maximumWalkers, s.redirectChance, s.removeChance, s.createChance);
        WalkerManager::UpdatePosition(walkers, LevelManager::xLength, LevelManager::yLength);
    }
    walkers.clear();
}

// Copies only the type and the special mark, over the area both grids share. Placed tiles, light
// and the other fields of the destination stay as they are.
void RoomGenerator::CopyGrid(const CellGrid& source, CellGrid& destination) {
    const int w = std::min(source.Width(), destination.Width());
    const int h = std::min(source.Height(), destination.Height());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Cell& d = destination.At(x, y);
            const Cell& s = source.At(x, y);
            d.Type = s.Type;
            d.isSpecial = s.isSpecial;
        }
}

// Smooths the cave: a cell becomes wall when more than four of its eight neighbours are solid,
// otherwise floor. As everything off the grid counts as solid, a corner cell starts with five and
// becomes wall, while other border cells have three and need two more. Null counts as solid too,
// and after a pass it is left only in special cells, because the others are set to Wall or Floor.
void RoomGenerator::AddCellularAutomaton(int iterations) {
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    const int stride = h + 2;
    // The buffer has a margin of one cell on each side, filled with 1 when it is allocated. The
    // passes write only the inner part, so the margin stays solid and the neighbour reads need no
    // bounds checks. It is kept between calls and rebuilt when the grid's size changes.
    if (copyGrid.width != w || copyGrid.height != h) {
        copyGrid.width = w;
        copyGrid.height = h;
        copyGrid.solid.assign(static_cast<size_t>(w + 2) * static_cast<size_t>(stride), 1);
    }
    if (iterations < 1) return;
    CellGrid& grid = LevelManager::LevelGrid;
    uint8_t* solid = copyGrid.solid.data();
    auto at = [stride](int x, int y) { return static_cast<size_t>(x + 1) * static_cast<size_t>(stride) + static_cast<size_t>(y + 1); };
    for (int it = 0; it < iterations; ++it) {
        // Every cell of a pass reads the state at its start; off the grid is solid.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) solid[at(x, y)] = grid.At(x, y).Type != Types::Floor;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                Cell& c = grid.At(x, y);
                if (c.isSpecial) continue;
                const uint8_t* left = solid + at(x - 1, y);
                const uint8_t* mid = solid + at(x, y);
                const uint8_t* right = solid + at(x + 1, y);
                // Cells of one column lie next to each other, so -1 and +1 step along y, while
                // left, mid and right are one stride apart. The cell itself, mid[0], is not part
                // of the sum.
                const int walls = left[-1] + left[0] + left[1] + mid[-1] + mid[1] + right[-1] + right[0] + right[1];
                c.Type = walls > 4 ? Types::Wall : Types::Floor;
            }
    }
}

// ---------------------------------------------------------------------------
// Building steps: filled in by the builder once it exists.

void RoomGenerator::ClearRoom() {
    // Reset with or without a builder, since the carving depends on the count and can run without
    // one.
    tileCount = 0;
    if (building) building->ClearRoom(*this);
}

void RoomGenerator::SetTiles() {
    if (building) building->SetTiles(*this);
}

void RoomGenerator::SpawnSpecial(Vector2Int origin, const engine::Template& roomPrefab) {
    if (building) building->SpawnSpecial(*this, origin, roomPrefab);
}

void RoomGenerator::InstantiateTile(const engine::Template& tileTemplate, engine::Vector3 worldPosition, int cellX, int cellY,
                                    bool orientTile, OrientAxis orientAxis) {
    if (building) building->InstantiateTile(*this, tileTemplate, worldPosition, cellX, cellY, orientTile, orientAxis);
}

void RoomGenerator::SpawnKey(Vector2Int position) {
    if (building) building->SpawnKey(*this, position);
}

void RoomGenerator::UpdateNavMesh() {
    // Rebuilds only the walking mesh, in the background; the flying mesh is left as it was.
    if (Settings().useNavMesh && navMeshBaker) navMeshBaker->UpdateWalkMeshAsync();
}

// ---------------------------------------------------------------------------
// Rooms, connections and polish

void RoomGenerator::CreateRooms() {
    // Each round flood-fills again, because connecting rooms carves passages and smooths the whole
    // grid, which can merge rooms or change their cells. A single room ends the search at once.
    // The list stays local until the end, so allRooms is replaced in one go.
    std::vector<std::unique_ptr<Room>> rooms;
    for (int round = 0; round < 3; ++round) {
        rooms = FindRooms();
        if (rooms.size() == 1) break;
        // Largest first; equal sizes keep the order they were found in.
        std::stable_sort(rooms.begin(), rooms.end(),
                         [](const std::unique_ptr<Room>& a, const std::unique_ptr<Room>& b) { return a->CompareTo(*b) < 0; });
        if (!rooms.empty()) {
            // The largest room is where reachability starts: ConnectRooms links the others to it,
            // directly or through other rooms.
            rooms.front()->isMain = true;
            rooms.front()->isAcessible = true;
        }
        std::vector<Room*> list;
        list.reserve(rooms.size());
        for (auto& r : rooms) list.push_back(r.get());
        ConnectRooms(list, false);
    }
    allRooms = std::move(rooms);
}

// Collects connected floor areas column by column in a fixed order, so the same grid gives the
// same rooms with the same cell order. Neighbours count on four sides only: two areas that touch
// at a corner are separate rooms. Areas of at most roomThreshold cells are filled in and not
// returned; with a threshold of 50, a room of 50 cells goes and one of 51 stays.
std::vector<std::unique_ptr<Room>> RoomGenerator::FindRooms() {
    CellGrid& grid = LevelManager::LevelGrid;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    std::vector<char> visited(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto idx = [h](int x, int y) { return static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y); };
    std::vector<std::unique_ptr<Room>> result;
    static constexpr Vector2Int kOrder[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    const int threshold = Settings().roomThreshold;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (visited[idx(x, y)] || grid.At(x, y).Type != Types::Floor) continue;
            std::vector<Cell*> region;
            visited[idx(x, y)] = 1;
            region.push_back(&grid.At(x, y));
            // The region doubles as the queue of the search. It grows while it is walked, so the
            // loop uses an index; an iterator would become invalid when the vector reallocates.
            // Cells are marked when they are queued, not when they are processed, so none enters
            // twice.
            for (size_t head = 0; head < region.size(); ++head) {
                const Cell* c = region[head];
                for (auto d : kOrder) {
                    int nx = c->x + d.x, ny = c->y + d.y;
                    Cell* n = grid.Get(nx, ny);
                    if (!n || visited[idx(nx, ny)] || n->Type != Types::Floor) continue;
                    visited[idx(nx, ny)] = 1;
                    region.push_back(n);
                }
            }
            auto room = std::make_unique<Room>(std::move(region), grid);
            if (room->roomSize > threshold) result.push_back(std::move(room));
            else room->ClearRoom();
        }
    return result;
}

// Works in two stages. The first links each room that has no link yet to its nearest other room.
// That can leave separate groups, so the function then calls itself with forceAccessibility, which
// links the closest pair of an unreachable and a reachable room until no such pair is left. With
// rooms M, P, Q and R, where M is the main room, the first stage may give M-P and Q-R; one forced
// link then joins the two groups.
void RoomGenerator::ConnectRooms(std::vector<Room*>& rooms, bool forceAccessibility) {
    std::vector<Room*> listA, listB;
    if (forceAccessibility) {
        for (Room* r : rooms) (r->isAcessible ? listB : listA).push_back(r);
    }
    const std::vector<Room*>& roomsA = forceAccessibility ? listA : rooms;
    const std::vector<Room*>& roomsB = forceAccessibility ? listB : rooms;

    int bestDistance = 0;
    Cell* bestA = nullptr;
    Cell* bestB = nullptr;
    Room* bestRoomA = nullptr;
    Room* bestRoomB = nullptr;
    bool found = false;

    for (Room* roomA : roomsA) {
        if (!forceAccessibility) {
            // Without force, the best pair is searched anew for each room. With force, found
            // carries over from room to room, so the pair kept is the closest one between the two
            // lists.
            found = false;
            if (!roomA->connectedRooms.empty()) continue;
        }
        for (Room* roomB : roomsB) {
            if (roomB == roomA || roomA->IsConnected(*roomB)) continue;
            for (Cell* a : roomA->edgeTiles)
                for (Cell* b : roomB->edgeTiles) {
                    // The first pair is taken whatever its distance, since bestDistance means
                    // nothing before that. Later pairs must be strictly closer, so on a tie the
                    // earlier one stays.
                    int d = LevelManager::TileDistance(*a, *b);
                    if (!found || d < bestDistance) {
                        bestDistance = d;
                        bestA = a;
                        bestB = b;
                        bestRoomA = roomA;
                        bestRoomB = roomB;
                        found = true;
                    }
                }
        }
        if (!forceAccessibility && found) CreateConnection(*bestRoomA, *bestRoomB, *bestA, *bestB);
    }
    if (forceAccessibility && found) {
        CreateConnection(*bestRoomA, *bestRoomB, *bestA, *bestB);
        // The recursion ends because each link makes at least one room of listA accessible, along
        // with the rooms already linked to it. Once listA is empty, nothing is found.
        ConnectRooms(rooms, true);
    }
    if (!forceAccessibility) ConnectRooms(rooms, true);
    // Runs once per call as the recursion unwinds. In the example with one forced link that makes
    // three passes: one for the first stage, one for the forced call that linked, and one for the
    // forced call that found nothing.
    AddCellularAutomaton(1);
}

void RoomGenerator::CreateConnection(Room& a, Room& b, const Cell& origin, const Cell& destination) {
    Room::ConnectRooms(a, b);
    // The blocks opened around neighbouring cells overlap into a passage about three cells wide.
    // GetLine leaves out the destination, but the block around the last cell of the line reaches
    // it.
    for (Cell* c : GetLine(origin, destination)) DrawCircle(*c, 1);
}

// Steps cell by cell along the longer axis and moves along the shorter one whenever the
// accumulator reaches the longer length. From (0, 0) to (4, 2) the accumulator starts at 2 and the
// line is (0, 0), (1, 1), (2, 1), (3, 2). The destination is not included, and equal endpoints
// give an empty list.
std::vector<Cell*> RoomGenerator::GetLine(const Cell& from, const Cell& to) {
    std::vector<Cell*> line;
    int x = from.x, y = from.y;
    const int dx = to.x - from.x, dy = to.y - from.y;
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    bool inverted = false;
    int step = sign(dx), gradientStep = sign(dy);
    int longest = std::abs(dx), shortest = std::abs(dy);
    if (longest < shortest) {
        inverted = true;
        longest = std::abs(dy);
        shortest = std::abs(dx);
        step = sign(dy);
        gradientStep = sign(dx);
    }
    // Starting at half the longer length rounds to the nearest cell; starting at 0 would make the
    // line lag behind the true one.
    int accumulator = longest / 2;
    for (int i = 0; i < longest; ++i) {
        if (Cell* c = LevelManager::LevelGrid.Get(x, y)) line.push_back(c);
        if (inverted) y += step;
        else x += step;
        accumulator += shortest;
        if (accumulator >= longest) {
            if (inverted) x += gradientStep;
            else y += gradientStep;
            accumulator -= longest;
        }
    }
    return line;
}

// Opens a full square with sides of 2 * radius + 1 cells, whatever was there before, and skips
// parts off the grid. It may open cells of the outer ring, which SealOuterRing closes later.
void RoomGenerator::DrawCircle(const Cell& tile, int radius) {
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j)
            if (Cell* c = LevelManager::LevelGrid.Get(tile.x + i, tile.y + j)) c->Type = Types::Floor;
}

// Tidies the cave in place, so a cell already sees the changes made to earlier cells of the same
// pass. Nearly enclosed floor is filled, wall nearly surrounded by floor is opened, narrow
// passages are widened, and cells without floor beside them become Null. This leaves floor, a thin
// skin of wall and Null behind it, which is the rock CreateSecretRoom looks for. It stops after a
// pass that reports no change, or after ten.
void RoomGenerator::PolishRoom() {
    CellGrid& grid = LevelManager::LevelGrid;
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    for (int pass = 0; pass < 10; ++pass) {
        bool changed = false;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                Cell& c = grid.At(x, y);
                // The neighbour loop tests this stored type rather than c.Type, because the loop
                // itself may turn the cell into wall halfway through.
                const Types t = c.Type;
                int f = 0, walls = 0;
                bool isolated = true;
                const bool inner = x > 0 && y > 0 && x < w - 1 && y < h - 1;
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j) {
                        if (i == 0 && j == 0) continue;
                        const Cell* n = inner ? &grid.At(x + i, y + j) : grid.Get(x + i, y + j);
                        // Floor beside the grid's end or beside Null has no wall to close it
                        // there, so it becomes wall. A cell on the outer ring has at most five
                        // neighbours, so the rule below that opens wall with six floor neighbours
                        // cannot undo this there.
                        if (!n) {
                            if (t == Types::Floor) c.Type = Types::Wall;
                            continue;
                        }
                        if (n->Type == Types::Null && t == Types::Floor) {
                            c.Type = Types::Wall;
                            continue;
                        }
                        if (n->Type == Types::Floor && t == Types::Null) c.Type = Types::Wall;
                        if (n->Type == Types::Floor) {
                            ++f;
                            isolated = false;
                        } else if (n->Type == Types::Wall) {
                            ++walls;
                        }
                    }
                // Six of the eight neighbours decide either way, so the two rules cannot both hold
                // for one cell. Special cells are exempt from being filled, but not from being
                // opened.
                if (!c.isSpecial && walls >= 6 && c.Type == Types::Floor) {
                    c.Type = Types::Wall;
                    changed = true;
                } else if (f >= 6 && c.Type == Types::Wall) {
                    c.Type = Types::Floor;
                    changed = true;
                }
                // Wall deep in the rock has no floor neighbour and ends up as Null, and so does a
                // lone floor cell. The widening below is then skipped, as there is no passage to
                // widen.
                if (isolated) {
                    if (c.Type != Types::Null) {
                        c.Type = Types::Null;
                        changed = true;
                    }
                    continue;
                }
                // Floor squeezed between two walls is opened on both sides, so a passage one cell
                // wide becomes three wide. The limits on x keep both neighbours inside the grid.
                // The next test does the same along y.
                if (c.Type == Types::Floor && x > 0 && x < w - 1 && grid.At(x - 1, y).Type == Types::Wall &&
                    grid.At(x + 1, y).Type == Types::Wall) {
                    grid.At(x - 1, y).Type = Types::Floor;
                    grid.At(x + 1, y).Type = Types::Floor;
                    changed = true;
                }
                if (c.Type == Types::Floor && y > 0 && y < h - 1 && grid.At(x, y - 1).Type == Types::Wall &&
                    grid.At(x, y + 1).Type == Types::Wall) {
                    grid.At(x, y - 1).Type = Types::Floor;
                    grid.At(x, y + 1).Type = Types::Floor;
                    changed = true;
                }
            }
        if (!changed) break;
    }
}

// Returns null for an empty list, and the earliest of several equally close cells.
Cell* RoomGenerator::FindClosestCell(const Cell& from, const std::vector<Cell*>& cells) {
    Cell* best = nullptr;
    int bestDistance = 0;
    for (Cell* c : cells) {
        int d = LevelManager::WalkableTileDistance(&from, c);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Points of interest and features

namespace {

// Distance constraints against a cell that may be missing: none then.
bool FarFrom(const Cell& c, const Cell* other, int minimum) {
    return !other || LevelManager::TileDistance(c, *other) >= minimum;
}


}  // namespace

Cell* RoomGenerator::FindFurthestEdge(Cell& start) {
    std::vector<Cell*> from{&start};
    return FindFurthestEdge(from);
}

// Spreads over the floor from all the given cells at once, so a cell's distance is its number of
// steps to the nearest of them, and returns the cell where that is largest. Given the entrance and
// the exit, this finds a place for the lever away from both. Of equally far cells the one reached
// first wins. If no other floor can be reached, the first given cell comes back, which AddPOIs
// checks for.
Cell* RoomGenerator::FindFurthestEdge(const std::vector<Cell*>& from) {
    if (from.empty()) return nullptr;
    CellGrid& grid = LevelManager::LevelGrid;
    const int h = grid.Height();
    // -1 stands for not reached, so one array holds both the distance and the visited state. The
    // same test also drops a start cell that is given twice.
    std::vector<int> distance(static_cast<size_t>(grid.Count()), -1);
    auto idx = [h](int x, int y) { return static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y); };
    std::vector<Cell*> queue;
    queue.reserve(static_cast<size_t>(grid.Count()));
    for (Cell* c : from) {
        if (!c || distance[idx(c->x, c->y)] >= 0) continue;
        distance[idx(c->x, c->y)] = 0;
        queue.push_back(c);
    }
    Cell* result = from.front();
    int best = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        Cell* c = queue[head];
        const int dc = distance[idx(c->x, c->y)];
        for (auto d : kSides) {
            Cell* n = grid.Get(c->x + d.x, c->y + d.y);
            if (!n || distance[idx(n->x, n->y)] >= 0 || n->Type != Types::Floor) continue;
            distance[idx(n->x, n->y)] = dc + 1;
            queue.push_back(n);
            if (dc + 1 > best) {
                best = dc + 1;
                result = n;
            }
        }
    }
    return result;
}

// Two searches find two cells far apart: the first goes from any cell of the room to the one
// furthest from it, the second from there to the furthest again. In a cave without loops this
// gives the longest route there is; with loops it is an estimate. Both results are null only when
// no start cell is found, and they are the same cell when the start has no floor beside it.
std::pair<Cell*, Cell*> RoomGenerator::FindFurthestEdges(Room& room) {
    Cell* start = nullptr;
    if (!room.edgeTiles.empty()) {
        start = room.edgeTiles.front();
    } else {
        for (Cell* c : room.tiles)
            if (c->Type == Types::Floor) {
                start = c;
                break;
            }
    }
    if (!start) return {nullptr, nullptr};
    Cell* first = FindFurthestEdge(*start);
    Cell* second = FindFurthestEdge(*first);
    return {first, second};
}

void RoomGenerator::AddPOIs() {
    const GenerationSettingsScriptableObject& s = Settings();
    if (!mainRoom) return;
    auto [first, second] = FindFurthestEdges(*mainRoom);
    if (!first) {
        engine::Log::Error("The main room has no floor left; the floor has no entrance or exit");
        return;
    }
    LevelManager::entrance = first;
    first->Tile = Tiles::Entrance;
    LevelManager::exit = second;
    second->Tile = Tiles::Exit;
    if (first == second) engine::Log::Error("The floor is too small to keep its entrance and exit apart");

    // Up direction: along the grid's y axis when the entrance or the exit
    // allows it.
    auto wallDirection = [](const Cell* c, Vector2& out) {
        const Cell* w = c ? LevelManager::GetAdjacentWall(c->x, c->y) : nullptr;
        if (!w) return false;
        out = {static_cast<float>(w->x - c->x), static_cast<float>(w->y - c->y)};
        return true;
    };
    Vector2 up{0, 1}, fromExit;
    bool haveUp = wallDirection(LevelManager::entrance, up);
    // The entrance decides, unless it has no wall or its wall lies along x and the exit can do
    // better. With the entrance's wall at (1, 0) from it and the exit's at (0, -1), the result is
    // (0, -1); with both along x the entrance's stays. CreateSecretRoom accepts only walls in the
    // resulting direction.
    if ((!haveUp || up.x != 0) && wallDirection(LevelManager::exit, fromExit) && (!haveUp || fromExit.x == 0)) {
        up = fromExit;
        haveUp = true;
    }
    LevelManager::UpDirection = haveUp ? up : Vector2{0, 1};

    if (LevelManager::LevelVariant == LevelManager::LevelVariants::Lever) {
        Cell* lever = FindFurthestEdge(std::vector<Cell*>{LevelManager::entrance, LevelManager::exit});
        if (lever && lever != LevelManager::entrance && lever != LevelManager::exit) {
            LevelManager::lever = lever;
            lever->Tile = Tiles::Lever;
        } else {
            engine::Log::Error("The floor is too small for a lever apart from its entrance and exit");
        }
    } else if (leverObject && leverObject->gameObject()) {
        leverObject->gameObject()->SetActive(false);
    }

    // Both calls add to the same chests list, so golden chests, placed second, also keep
    // minChestDistance from the regular ones.
    PlaceChests(LevelManager::edgeTiles, Tiles::Chest, s.regularChestChance, s.regularChestMax);
    float goldenChance = s.goldenChestChance;
    int goldenMax = s.goldenChestMax;
    if (SkillUnlocked(pirateFeverSkill)) {
        goldenChance = s.goldenChestChance * PIRATE_FEVER_CHEST_CHANCE_MULTIPLIER;
        // The scaled limit is cut to a whole number: 2.5 allows two chests.
        goldenMax = static_cast<int>(static_cast<float>(s.goldenChestMax) * PIRATE_FEVER_CHEST_MAX_MULTIPLIER);
    }
    PlaceChests(LevelManager::edgeTiles, Tiles::Goldenchest, goldenChance, goldenMax);

    if (Random::value() <= s.secretRoomChance) CreateSecretRoom();
    if (Random::value() <= s.flowerSpawnChance) GenerateFlowers();
}

// Places chests one at a time, with a fresh draw against the same chance before each. At a chance
// of 0.5 the first appears half the time and a second a quarter of the time. The row ends at
// chestMax, at a failed draw, or when 25 random picks find no fitting cell.
void RoomGenerator::PlaceChests(const std::vector<Cell*>& valid, Tiles chestType, float chance, int chestMax) {
    const GenerationSettingsScriptableObject& s = Settings();
    // Drawn before the early return, so the random sequence moves on by one value even where
    // chestMax is 0.
    const float r = Random::value();
    if (chestMax <= 0 || r >= chance) return;
    if (valid.empty()) return;
    const int count = static_cast<int>(valid.size());
    auto good = [&](const Cell* c) {
        if (!c->IsEmpty(true)) return false;
        if (!FarFrom(*c, LevelManager::entrance, s.grassSpawnDistance) || !FarFrom(*c, LevelManager::exit, s.grassSpawnDistance))
            return false;
        if (LevelManager::LevelVariant == LevelManager::LevelVariants::Lever && !FarFrom(*c, LevelManager::lever, s.minPoiDistance))
            return false;
        for (const Cell* other : chests)
            if (LevelManager::TileDistance(*c, *other) < s.minChestDistance) return false;
        return true;
    };
    int placed = 0;
    for (;;) {
        Cell* pick = nullptr;
        for (int tries = 0; tries < 25 && !pick; ++tries) {
            Cell* c = valid[static_cast<size_t>(Random::Range(0, count - 1))];
            if (good(c)) pick = c;
        }
        if (!pick) return;
        pick->Tile = chestType;
        chests.push_back(pick);
        ++placed;
        const float q = Random::value();
        if (!(placed < chestMax && q < chance)) return;
    }
}

// Hides a passage and a chamber in solid rock behind a straight stretch of wall. With the wall
// cell at (10, 20) and the direction (0, 1), the passage is (10, 21) to (10, 23) and the chamber
// spans x 9 to 11 and y 24 to 26, with the chest at (10, 25) and the torch at (10, 26). Cells are
// only collected during the checks and changed once all have passed, so a failed attempt leaves
// the grid as it was. After 50 failures there is no secret room.
void RoomGenerator::CreateSecretRoom() {
    const GenerationSettingsScriptableObject& s = Settings();
    CellGrid& grid = LevelManager::LevelGrid;
    const std::vector<Cell*>& edges = LevelManager::edgeTiles;
    if (edges.empty()) return;
    const int count = static_cast<int>(edges.size());
    auto contains = [](const std::vector<Cell*>& set, const Cell* c) { return std::find(set.begin(), set.end(), c) != set.end(); };
    for (int attempt = 0; attempt < 50; ++attempt) {
        secretRoomTiles.clear();
        secretRoomWalls.clear();
        Cell* e = edges[static_cast<size_t>(Random::Range(0, count - 1))];
        if (e->Tile != Tiles::Empty && e->Tile != Tiles::Environment) continue;

        bool qualified = false;
        Vector2Int wallPos{};
        for (auto d : kSides) {
            // Swapping the two parts of a side gives the direction across it: (1, 0) becomes (0,
            // 1). The wall cell and its neighbours on both sides must be wall, so the entry lies
            // in a flat stretch and not at a corner. If several sides qualify, the last one in
            // kSides is used.
            const Vector2Int across{d.y, d.x};
            const int sx = e->x + d.x, sy = e->y + d.y;
            if (grid.TypeAt(sx, sy) == Types::Wall && grid.TypeAt(sx - across.x, sy - across.y) == Types::Wall &&
                grid.TypeAt(sx + across.x, sy + across.y) == Types::Wall) {
                qualified = true;
                wallPos = {sx, sy};
            }
        }
        if (!qualified) continue;
        Cell* w = grid.Get(wallPos.x, wallPos.y);
        if (!FarFrom(*w, LevelManager::entrance, s.minPoiDistance)) continue;
        const Vector2Int dir{w->x - e->x, w->y - e->y};
        // Comparing floats exactly works here because AddPOIs sets UpDirection from whole
        // differences between cells.
        if (static_cast<float>(dir.x) != LevelManager::UpDirection.x || static_cast<float>(dir.y) != LevelManager::UpDirection.y)
            continue;

        bool ok = true;
        for (int k = 1; k <= 3 && ok; ++k) {
            Cell* c = grid.Get(w->x + k * dir.x, w->y + k * dir.y);
            // Null is rock without floor beside it, as PolishRoom leaves it. Existing wall is
            // refused as well as floor, because wall usually means that open floor is close.
            if (!c || c->Type != Types::Null) ok = false;
            else secretRoomTiles.push_back(c);
        }
        if (!ok) continue;
        const Vector2Int centre{w->x + 5 * dir.x, w->y + 5 * dir.y};
        for (int i = -1; i <= 1 && ok; ++i)
            for (int j = -1; j <= 1 && ok; ++j) {
                Cell* c = grid.Get(centre.x + i, centre.y + j);
                if (!c || c->Type != Types::Null) ok = false;
                else secretRoomTiles.push_back(c);
            }
        if (!ok) continue;
        // Gathers the shell around passage and chamber, corners included, as the future walls.
        // Running off the grid counts as failure, since the room could not be closed there. The
        // entry wall w is part of the shell, as it touches the first passage cell.
        for (size_t t = 0; t < secretRoomTiles.size() && ok; ++t) {
            const Cell* tile = secretRoomTiles[t];
            for (int i = -1; i <= 1 && ok; ++i)
                for (int j = -1; j <= 1 && ok; ++j) {
                    Cell* c = grid.Get(tile->x + i, tile->y + j);
                    if (!c) {
                        ok = false;
                    } else if (!contains(secretRoomTiles, c) && !contains(secretRoomWalls, c)) {
                        // Open floor beside the room would leave it unsealed.
                        if (c->Type == Types::Floor) ok = false;
                        else secretRoomWalls.push_back(c);
                    }
                }
        }
        if (!ok) continue;

        for (Cell* c : secretRoomTiles) {
            c->Type = Types::Floor;
            c->isSpecial = true;
            c->isSecretRoom = true;
        }
        for (Cell* c : secretRoomWalls) {
            c->Type = Types::Wall;
            c->isSpecial = true;
            c->isSecretRoom = true;
        }
        // Only the entry wall is marked destructible here, which makes it the way in. PlaceTorches
        // passes over special and destructible walls, so it puts no torch against this one.
        w->destructible = true;
        grid.At(centre.x, centre.y).Tile = Tiles::Goldenchest;
        grid.At(w->x + 6 * dir.x, w->y + 6 * dir.y).Tile = Tiles::Torch;
        return;
    }
    // Drops what the last failed attempt collected, so the two lists are filled only when a secret
    // room exists.
    secretRoomTiles.clear();
    secretRoomWalls.clear();
}

void RoomGenerator::RevealSecretRoom() {
    // The torch changes state first, because the relight reads the light sources as they are at
    // that moment. The blend then starts from the light map in use now.
    if (secretRoomTorch) secretRoomTorch->ToggleState(true, false, false);
    UpdateLightingOverTime(LevelManager::lightMap, 0.5f);
}

// Grows one patch of grass outwards from a random edge cell. The first grassMinCount cells pass
// the growth on to their free neighbours without a draw; after that a cell does so with
// probability a, which is multiplied by the decay rate for each cell handled. With a rate of 0.9,
// a is about 0.12 at the 20th cell, so the patch soon stops spreading.
void RoomGenerator::GenerateFlowers() {
    const GenerationSettingsScriptableObject& s = Settings();
    CellGrid& grid = LevelManager::LevelGrid;
    const std::vector<Cell*>& edges = LevelManager::edgeTiles;
    if (edges.empty()) return;
    const int count = static_cast<int>(edges.size());
    Cell* start = nullptr;
    for (int pick = 0; pick < 10 && !start; ++pick) {
        Cell* c = edges[static_cast<size_t>(Random::Range(0, count - 1))];
        if (c->IsEmpty(true) && FarFrom(*c, LevelManager::entrance, s.minPoiDistance) &&
            FarFrom(*c, LevelManager::exit, s.minPoiDistance))
            start = c;
    }
    if (!start) return;

    const int h = grid.Height();
    std::vector<char> visited(static_cast<size_t>(grid.Count()), 0);
    auto idx = [h](int x, int y) { return static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y); };
    std::vector<Cell*> queue{start};
    visited[idx(start->x, start->y)] = 1;
    std::vector<Cell*> patch;
    int i = 0;
    float a = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
        Cell* c = queue[head];
        c->isGrass = true;
        // The second draw happens only when the first fails: with chances of 0.2 and 0.5, about
        // 20% of the cells get a flower, 40% a grass tile and 40% stay bare. flowerSpawnChance is
        // also the value that decides in AddPOIs whether there is a patch at all.
        if (Random::value() <= s.flowerSpawnChance) c->Tile = Tiles::Flower;
        else if (Random::value() <= s.grassTileSpawnChance) c->Tile = Tiles::Grass;
        patch.push_back(c);
        ++i;
        a *= s.grassFillDecayRate;
        if (static_cast<float>(i) > s.grassMinCount) {
            const float t = Random::value();
            if (a <= t) continue;
        }
        for (auto d : kSides) {
            Cell* n = grid.Get(c->x + d.x, c->y + d.y);
            if (!n || visited[idx(n->x, n->y)] || !n->IsEmpty(true)) continue;
            visited[idx(n->x, n->y)] = 1;
            queue.push_back(n);
        }
    }
    // The cells around the patch are marked as well, walls included. GenerateEnvironment passes
    // over isGrass, so this keeps a free border around the patch.
    for (Cell* c : patch)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                if (Cell* n = grid.Get(c->x + dx, c->y + dy)) n->isGrass = true;
            }
}

// Sets environment tiles where smooth noise lies below a threshold, so neighbouring cells tend to
// share the outcome and form clumps. The threshold moves from environmentPerlinMin on floor 0 to
// environmentPerlinMax on floor MaxFloor; with 0.3 and 0.5 it is 0.4 halfway. The random offsets
// shift the noise field, so the pattern changes with the seed.
void RoomGenerator::GenerateEnvironment() {
    const GenerationSettingsScriptableObject& s = Settings();
    CellGrid& grid = LevelManager::LevelGrid;
    const float ox = Random::Range(0.0f, 10000.0f);
    const float oy = Random::Range(0.0f, 10000.0f);
    const float floor = static_cast<float>(FloorNumber(floorNumber));
    const float threshold = s.environmentPerlinMin +
                            (s.environmentPerlinMax - s.environmentPerlinMin) * floor / static_cast<float>(LevelManager::MaxFloor);
    std::vector<Cell*> others;
    int placed = 0;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y) {
            Cell& c = grid.At(x, y);
            if (!c.IsEmpty(true) || c.isGrass) continue;
            if (!FarFrom(c, LevelManager::entrance, s.minEntranceDistance) || !FarFrom(c, LevelManager::exit, s.minExitDistance))
                continue;
            const float noise = Random::PerlinNoise(ox + s.environmentPerlinScale * static_cast<float>(x),
                                                    oy + s.environmentPerlinScale * static_cast<float>(y));
            if (noise < threshold) {
                c.Tile = Tiles::Environment;
                ++placed;
            } else {
                others.push_back(&c);
            }
        }
    if (!s.resourcePotionAffected || !PotionActive(resourcePotion)) return;
    const float value = PotionValue(resourcePotion);
    std::vector<std::pair<float, Cell*>> keyed;
    keyed.reserve(others.size());
    // Sorting by random keys shuffles the free cells that stayed empty, and taking the first ones
    // picks without repeats. With 100 tiles placed and a potion value of 0.25, 25 more are added,
    // as far as there are candidates.
    for (Cell* c : others) keyed.emplace_back(Random::value(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const float extraF = std::floor(value * static_cast<float>(placed));
    // Zero and below are handled before the cast, because converting a negative float to an
    // unsigned size is undefined.
    const size_t extra = extraF <= 0 ? 0 : std::min(keyed.size(), static_cast<size_t>(extraF));
    for (size_t k = 0; k < extra; ++k) keyed[k].second->Tile = Tiles::Environment;
}

// Adds what belongs to the current variant. RandomlyPlaceObjects creates its objects right away,
// while RandomlyOverrideTiles only marks cells, and those marks are in place before FullGenerate
// calls SetTiles.
void RoomGenerator::ApplyCaveVariant() {
    const CaveGimmicksData& g = gimmicksData;
    switch (LevelManager::CaveVariant) {
        case LevelManager::CaveVariants::Jungle:
            RandomlyPlaceObjects(g.trapBushPrefab, g.trapBushCountRange, 1, true);
            RandomlyPlaceObjects(g.gasBushPrefab, g.gasBushCountRange, 1, true);
            RandomlyOverrideTiles(g.coverBushPrefab, g.coverBushCountRange, 0, false);
            break;
        case LevelManager::CaveVariants::Dungeon:
            RandomlyPlaceObjects(g.sawBladePrefab, g.sawBladeCountRange, 1, true);
            RandomlyPlaceObjects(g.explosiveBarrelPrefab, g.explosiveBarrelCountRange, 0, true);
            RandomlyPlaceObjects(g.dartTrapPrefab, g.dartTrapCountRange, 1, true);
            break;
        default:
            break;
    }
    // Without cave data, fog and light rays keep their materials. The rays' colour is written into
    // the shared material, so it changes for everything that uses that material.
    if (!caveData) return;
    if (fogMesh) fogMesh->sharedMaterial = caveData->fogMaterial;
    if (godRaysRenderer && godRaysRenderer->sharedMaterial) godRaysRenderer->sharedMaterial->SetColor(COLOR, caveData->godRaysColor);
}

// Tries up to 50 random cells for each object and gives the object up if none fits, so fewer than
// count may appear.
void RoomGenerator::RandomlyPlaceObjects(const engine::Template* tileTemplate, Vector2Int countRange, int checkSize,
                                         bool useMinDistance) {
    const GenerationSettingsScriptableObject& s = Settings();
    const int count = Random::Range(countRange.x, countRange.y);
    for (int k = 0; k < count; ++k) {
        for (int tries = 0; tries < 50; ++tries) {
            Cell* c = LevelManager::GetRandomTile();
            if (!c) continue;
            if (useMinDistance && (!FarFrom(*c, LevelManager::entrance, s.minEntranceDistance) ||
                                   !FarFrom(*c, LevelManager::exit, s.minExitDistance)))
                continue;
            if (!LevelManager::IsAreaEmpty(*c, checkSize)) continue;
            // Marked even when there is no template, and before the object is created, so the cell
            // no longer reads as Empty to later picks.
            c->Tile = Tiles::Temporary;
            if (tileTemplate) InstantiateTile(*tileTemplate, c->WorldPosition(), c->x, c->y, true, OrientAxis::Any);
            break;
        }
    }
}

// Picks cells from GetRandomEnvironment and leaves the template on them in overwriteObject,
// without creating anything here. A checkSize of 0 skips the area test, whereas
// RandomlyPlaceObjects runs it for any size.
void RoomGenerator::RandomlyOverrideTiles(const engine::Template* tileTemplate, Vector2Int countRange, int checkSize,
                                          bool useMinDistance) {
    const GenerationSettingsScriptableObject& s = Settings();
    const int count = Random::Range(countRange.x, countRange.y);
    for (int k = 0; k < count; ++k) {
        for (int tries = 0; tries < 50; ++tries) {
            Cell* c = LevelManager::GetRandomEnvironment();
            if (!c) continue;
            if (useMinDistance && (!FarFrom(*c, LevelManager::entrance, s.minEntranceDistance) ||
                                   !FarFrom(*c, LevelManager::exit, s.minExitDistance)))
                continue;
            if (checkSize >= 1 && !LevelManager::IsAreaEmpty(*c, checkSize)) continue;
            c->overwriteObject = tileTemplate;
            c->doOverwrite = true;
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Lighting

const LightingSettingsSO& RoomGenerator::Lighting() const {
    if (caveData && caveData->lightingSettings) return *caveData->lightingSettings;
    return LightingSettingsSO::Defaults();
}

// Walks the edge cells in order, and each suitable cell passed makes the next torch more likely:
// with torchRandomMax at 10 the first has a chance of 10%, the fifth 50%, and the tenth gets one
// for certain. A torch spreads its light at once, so cells near it are already brighter when the
// loop reaches them and are skipped above lowBrightnessThreshold. This keeps torches apart.
void RoomGenerator::PlaceTorches() {
    const LightingSettingsSO& s = Lighting();
    float a = 0;
    for (Cell* c : LevelManager::edgeTiles) {
        const Cell* w = LevelManager::GetAdjacentWall(c->x, c->y);
        if (!w || w->isSpecial || w->destructible) continue;
        // These cells get a glow instead of a torch, which would overwrite the Tile that marks
        // them.
        if (c == LevelManager::entrance || c == LevelManager::exit || c == LevelManager::lever) {
            AddGlow(*c);
            continue;
        }
        if (c->lightLevel > s.lowBrightnessThreshold) continue;
        // An occupied cell can still take a torch, which then replaces its tile, but only if
        // ShouldSpawnTile allows it and no light has reached the cell.
        if (!c->IsEmpty(true) && !(c->ShouldSpawnTile() && c->lightLevel == 0)) continue;
        const float v = Random::value();
        a += 1;
        if (v > a / static_cast<float>(s.torchRandomMax)) continue;
        c->Tile = Tiles::Torch;
        SetLightLevel(*c, s.torchBrightness, s.torchColor);
        // A torch that comes early does not restart the count. It returns to 0 only after a torch
        // placed with the count above the limit, which is 11 for a limit of 10.
        if (a > static_cast<float>(s.torchRandomMax)) a = 0;
    }
}

// Remembers the cell as well as lighting it, because RelightFromSources wipes the light levels and
// brings the glow back from this list through ApplyGlows. A cell is listed once however often it
// is added.
void RoomGenerator::AddGlow(Cell& cell) {
    SetLightLevel(cell, GlowBrightness, Lighting().torchColor);
    if (std::find(glowCells.begin(), glowCells.end(), &cell) == glowCells.end()) glowCells.push_back(&cell);
}

void RoomGenerator::ApplyGlows() {
    for (Cell* c : glowCells) SetLightLevel(*c, GlowBrightness, Lighting().torchColor);
}

// Gives the share of light that remains: 3 of 4 steps left is 0.75, or 0.5625 with an exponent of
// 2. initialBrightness must not be 0; SetLightLevel returns before the call in that case.
float RoomGenerator::CalculateLightIntensity(int remainingBrightness, int initialBrightness, float falloffExponent) {
    const float ratio = static_cast<float>(remainingBrightness) / static_cast<float>(initialBrightness);
    return falloffExponent == 1.0f ? ratio : std::pow(ratio, falloffExponent);
}

// An intensity of 0 keeps the existing colour and 1 replaces it; values outside that range are
// clamped.
engine::Color RoomGenerator::BlendColors(engine::Color newColor, engine::Color existingColor, float intensity) {
    const float t = engine::Mathf::Clamp01(intensity);
    return {existingColor.r + (newColor.r - existingColor.r) * t, existingColor.g + (newColor.g - existingColor.g) * t,
            existingColor.b + (newColor.b - existingColor.b) * t, existingColor.a + (newColor.a - existingColor.a) * t};
}

// Spreads light ring by ring over floor cells, so walls stop it and it reaches round corners by
// walking distance. With a brightness of 3, the origin and its direct neighbours get level 3, the
// next ring 2 and the last 1. Cells that are already brighter keep their level, but their colour
// is mixed again by each light, so the order of calls affects it. The origin is different: its
// level and colour are overwritten, even by a brightness below 1.
void RoomGenerator::SetLightLevel(Cell& origin, int brightness, engine::Color lightColor) {
    origin.lightLevel = brightness;
    origin.lightColor = lightColor;
    if (brightness < 1) return;
    CellGrid& grid = LevelManager::LevelGrid;
    if (!grid.InBounds(origin.x, origin.y)) return;
    const float falloff = Lighting().falloffExponent;
    const size_t cells = static_cast<size_t>(grid.Count());
    // Marks hold the number of the call that set them, so a new call makes the old ones stale
    // without clearing the array. A changed grid size, or the counter wrapping round to 0, forces
    // a real clear; otherwise an old mark could equal the new number and hide a cell from the
    // light.
    if (lightVisited.size() != cells) {
        lightVisited.assign(cells, 0);
        lightStamp = 0;
    }
    if (++lightStamp == 0) {
        std::fill(lightVisited.begin(), lightVisited.end(), 0);
        lightStamp = 1;
    }
    const int h = grid.Height();
    auto idx = [h](int x, int y) { return static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y); };
    lightVisited[idx(origin.x, origin.y)] = lightStamp;
    frontier.clear();
    frontier.push_back(&origin);
    for (int remaining = brightness; remaining >= 1 && !frontier.empty(); --remaining) {
        const float intensity = CalculateLightIntensity(remaining, brightness, falloff);
        nextFrontier.clear();
        for (const Cell* c : frontier)
            for (auto d : kSides) {
                Cell* n = grid.Get(c->x + d.x, c->y + d.y);
                if (!n || n->Type != Types::Floor || lightVisited[idx(n->x, n->y)] == lightStamp) continue;
                lightVisited[idx(n->x, n->y)] = lightStamp;
                nextFrontier.push_back(n);
                n->lightLevel = std::max(n->lightLevel, remaining);
                n->lightColor = BlendColors(lightColor, n->lightColor, intensity);
            }
        // The lists swap roles, so their memory is reused from ring to ring.
        std::swap(frontier, nextFrontier);
    }
}

namespace {

// pow(v, 1) is v exactly; most caves use exponents of 1.
float Power(float v, float e) { return e == 1.0f ? v : std::pow(v, e); }

// Clamping first keeps the rounded value within 0 to 255; anything larger would wrap round in the
// byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(engine::Mathf::RoundToInt(engine::Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

// Writes one pixel per cell: the light colour scaled by the gamma-corrected level, which does not
// drop below the ambient share. With a gamma of 2, a quarter of MaxBrightness becomes 0.5. Alpha
// is 255 on floor and 0 elsewhere, and pixels off the grid are black with alpha 0. Only the pixel
// memory is changed here; CreateLightMap calls Apply afterwards.
void RoomGenerator::BakeInto(engine::Texture2D& texture) const {
    const LightingSettingsSO& s = Lighting();
    const CellGrid& grid = LevelManager::LevelGrid;
    // A gamma of zero or less counts as 1, which avoids a division by zero further down.
    const float gamma = s.gamma > 0 ? s.gamma : 1.0f;
    const float ambient = static_cast<float>(s.minBrightness) / static_cast<float>(LightingSettingsSO::MaxBrightness);
    auto& pixels = texture.Pixels();
    const int w = texture.width(), h = texture.height();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const Cell* c = grid.Get(x, y);
            engine::Color32 px{0, 0, 0, 0};
            if (c) {
                const float level = static_cast<float>(c->lightLevel) / static_cast<float>(LightingSettingsSO::MaxBrightness);
                const float a = std::max(Power(level, 1.0f / gamma), ambient);
                px.r = ToByte(Power(c->lightColor.r * a, s.gammaColor.x));
                px.g = ToByte(Power(c->lightColor.g * a, s.gammaColor.y));
                px.b = ToByte(Power(c->lightColor.b * a, s.gammaColor.z));
                px.a = c->Type == Types::Floor ? 255 : 0;
            }
            // Pixels are stored row by row with x running fastest, unlike the cell indexes in this
            // class, where y does.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = px;
        }
}

// Reuses a texture that only the pool still holds, which a use count of 1 shows. A caller thus has
// its texture to itself while it keeps the pointer, and dropping the pointer gives it back. Reused
// textures may still hold old pixels, so callers write all of them. When none is free and the pool
// has eight, all of those are in use, so the pool is emptied and starts again with the new
// texture.
std::shared_ptr<engine::Texture2D> RoomGenerator::AcquireTexture(Vector2Int size) {
    for (auto& t : texturePool)
        if (t.use_count() == 1) {
            if (t->width() != size.x || t->height() != size.y) t->Resize(size.x, size.y);
            return t;
        }
    // Textures still held elsewhere leave the pool; they go when their holders let go.
    if (texturePool.size() >= 8)
        texturePool.erase(std::remove_if(texturePool.begin(), texturePool.end(), [](const auto& t) { return t.use_count() > 1; }),
                          texturePool.end());
    texturePool.push_back(std::make_shared<engine::Texture2D>(size.x, size.y));
    return texturePool.back();
}

std::shared_ptr<engine::Texture2D> RoomGenerator::CreateEmptyLightMap(Vector2Int size) { return AcquireTexture(size); }

std::shared_ptr<engine::Texture2D> RoomGenerator::CreateLightMap(Vector2Int size) {
    auto map = AcquireTexture(size);
    BakeInto(*map);
    map->Apply();
    return map;
}

void RoomGenerator::ApplyLighting() {
    auto map = CreateLightMap({LevelManager::xLength, LevelManager::yLength});
    // Kept here as well as in the shader globals, because later blends take their starting picture
    // from LevelManager::lightMap.
    LevelManager::lightMap = map;
    engine::ShaderGlobals::SetTexture(LightMap, map);
    engine::ShaderGlobals::SetVector(
        RoomSize, {static_cast<float>(LevelManager::xLength), static_cast<float>(LevelManager::yLength), 0, 0});
}

// Ends a running blend first, so the next Update does not write old light over the new state. A
// single white pixel with a room size of 1 by 1 then serves as the light map until a full one is
// applied. Cells go back to level 0 and black; if the grid has no cells, only the texture part
// takes effect.
void RoomGenerator::ResetLighting() {
    EndBlend();
    auto placeholder = AcquireTexture({1, 1});
    placeholder->SetPixel(0, 0, {255, 255, 255, 255});
    placeholder->Apply();
    LevelManager::lightMap = placeholder;
    engine::ShaderGlobals::SetTexture(LightMap, placeholder);
    engine::ShaderGlobals::SetVector(RoomSize, {1, 1, 0, 0});
    CellGrid& grid = LevelManager::LevelGrid;
    if (!grid.HasCells()) return;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y) {
            Cell& c = grid.At(x, y);
            c.lightLevel = 0;
            c.lightColor = {0, 0, 0, 1};
        }
}

// Rebuilds the light from nothing: glows first, then the registered sources at their current
// positions. Starting from zero is needed because SetLightLevel does not lower the cells it
// spreads to, so a light that moved or went out would leave its traces. Sources that are gone or
// stand off the grid are skipped, and stay listed until ResetRoom.
void RoomGenerator::RelightFromSources() {
    ResetLighting();
    ApplyGlows();
    for (auto& handle : lightSources) {
        LightSource* source = handle.Get();
        if (!source || !source->gameObject()) continue;
        Cell* origin = LevelManager::PositionToTile(source->transform()->position());
        if (!origin) continue;
        SetLightLevel(*origin, source->overwriteLevel, source->lightColor);
    }
}

void RoomGenerator::UpdateLighting() {
    RelightFromSources();
    ApplyLighting();
}

// The start map has to be held by value, because RelightFromSources puts the placeholder into
// LevelManager::lightMap. The copy also keeps the old map's use count above 1, so AcquireTexture
// cannot hand it out again before its pixels have been read.
void RoomGenerator::UpdateLightingOverTime(std::shared_ptr<engine::Texture2D> start, float duration) {
    RelightFromSources();
    ApplyLightingOverTime(start, duration);
}

void RoomGenerator::UpdateLightingOverTime() { UpdateLightingOverTime(LevelManager::lightMap, 0.25f); }

void RoomGenerator::ApplyLightingOverTime(const std::shared_ptr<engine::Texture2D>& start, float duration) {
    const Vector2Int size{LevelManager::xLength, LevelManager::yLength};
    // Maps of different sizes cannot be mixed pixel by pixel, so the new light appears at once.
    // The 1 by 1 placeholder is such a case.
    if (!start || start->width() != size.x || start->height() != size.y) {
        ApplyLighting();
        return;
    }
    auto end = CreateLightMap(size);
    auto output = CreateEmptyLightMap(size);
    engine::ShaderGlobals::SetVector(RoomSize, {static_cast<float>(size.x), static_cast<float>(size.y), 0, 0});
    // The blend keeps its own copies of both pixel sets, so the end texture is free for reuse as
    // soon as this function returns. The output begins with the start's pixels, so nothing jumps
    // before the first step.
    blend.start = start->Pixels();
    blend.end = end->Pixels();
    output->Pixels() = blend.start;
    output->Apply();
    engine::ShaderGlobals::SetTexture(LightMap, output);
    // The output counts as the current map while it is still changing, so an update that arrives
    // midway carries on from what is shown.
    LevelManager::lightMap = output;
    blend.output = output;
    blend.elapsed = 0;
    blend.duration = duration;
    blend.active = true;
}

void RoomGenerator::Update() {
    if (blend.active) StepBlend(engine::Time::deltaTime);
}

// Recomputes the pixels from the stored start and end, not from the last output, so rounding
// errors do not add up. A channel going from 100 to 200 is at 125 after a quarter of the time. A
// duration of zero or less finishes in a single step.
void RoomGenerator::StepBlend(float deltaTime) {
    if (!blend.active || !blend.output) return;
    blend.elapsed += deltaTime;
    const float p = blend.duration > 0 ? engine::Mathf::Clamp01(blend.elapsed / blend.duration) : 1.0f;
    auto& out = blend.output->Pixels();
    const size_t n = std::min({out.size(), blend.start.size(), blend.end.size()});
    auto mix = [p](uint8_t a, uint8_t b) {
        const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * p;
        return static_cast<uint8_t>(engine::Mathf::RoundToInt(v));
    };
    for (size_t i = 0; i < n; ++i) {
        const engine::Color32 a = blend.start[i], b = blend.end[i];
        out[i] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
    blend.output->Apply();
    engine::ShaderGlobals::SetTexture(LightMap, blend.output);
    if (p >= 1) EndBlend();
}

// After a finished blend the picture stays, since LevelManager::lightMap still holds the output.
// Letting go here means the pool can reuse the texture once the other holders have dropped it too.
void RoomGenerator::EndBlend() {
    blend.active = false;
    blend.output.reset();
}

// A null source is ignored. The light is not recalculated here, so a new source shows only after
// the next lighting update.
void RoomGenerator::RegisterLightSource(LightSource* source) {
    if (source) lightSources.emplace_back(source);
}

void RoomGenerator::ConfigureTorch(Torch& torch) const { torch.ApplyLightingSettings(Lighting()); }

}  // namespace game
