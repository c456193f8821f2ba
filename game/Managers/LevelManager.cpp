/*
 * Runs the cave's floor loop and answers questions about the current floor's grid. Start prepares
 * the run; StartingLevel then advances the floor number, picks settings, has the room generator
 * build the floor and lets the transition's callback raise the level start. On a default floor,
 * broken tiles add up in OnTileDestroyed until a drawn threshold spawns the key. Leaving a floor
 * goes through StartNextLevel and the closed screen back to StartingLevel, while a retry raises
 * the events again without generating. The static helpers read one shared grid, so their results
 * hold only for the floor now in place.
 */
#include "game/Managers/LevelManager.h"

#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <typeinfo>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/GameEvent.h"
#include "game/Events/Vector3Event.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Generation/SpecialRoomScriptableObject.h"
#include "game/Managers/GameManager.h"
#include "game/Misc/Utility.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/UI/Timer.h"
#include "game/UI/Transition.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Generation/TileScriptableObject.h"
#include "engine/scene/GameObject.h"
#include "game/Generation/ITile.h"

namespace game {

using engine::Random;
using engine::Vector2Int;
using engine::Vector3;

QUELMIRE_STATIC_RESET(LevelManager) { LevelManager::ResetStatics(); }

// The halves are integer halves, so a width of 51 gives 25; they shift world coordinates around
// zero into cell indices. This sets only the sizes and leaves LevelGrid alone, whereas NewGrid
// changes both together.
void LevelManager::SetGridSize(int width, int height) {
    xLength = width;
    yLength = height;
    xLengthHalf = width / 2;
    yLengthHalf = height / 2;
}

CellGrid& LevelManager::NewGrid(int width, int height) {
    LevelGrid = CellGrid(width, height);
    LevelGrid.Fill();
    SetGridSize(width, height);
    return LevelGrid;
}

void LevelManager::ResetStatics() {
    statics = StaticState{};
    OnCompleteFloorStatic.Clear();
    OnFloorGenerated.Clear();
}

// The inverse of GetWorldPosition, taking the cell whose centre is nearest. In a grid 50 wide,
// world x 0 gives floor(0.499) - 1 + 25 = 24, and cell 24 leads back to 24 - 25 + 1 = 0. Floor is
// needed because a bare cast would round negative values towards zero. The result is not checked
// against the grid; PositionToTile does that.
Vector2Int LevelManager::GetGridPosition(Vector3 world) {
    // Just under a half, so a point exactly between two cells belongs to the lower one: x 0.5
    // gives floor(0.999) = 0, where a full half would give 1.
    const float half = 0.499f;
    return {static_cast<int>(std::floor(world.x + half)) - 1 + xLengthHalf,
            static_cast<int>(std::floor(world.z + half)) - 1 + yLengthHalf};
}

Cell* LevelManager::PositionToTile(Vector3 world) {
    Vector2Int p = GetGridPosition(world);
    if (!IsInGrid(p.x, p.y)) return nullptr;
    return LevelGrid.Get(p.x, p.y);
}

Vector3 LevelManager::GetWorldPosition(int x, int y) {
    return {static_cast<float>(x - xLengthHalf + 1), 0, static_cast<float>(y - yLengthHalf + 1)};
}

// Map coordinates keep the grid's y in y and leave out the shift by one of GetWorldPosition: in a
// grid 50 wide, cell 25 lies at 0 here but at 1 in the world.
Vector3 LevelManager::TileToPositionMap(const Cell& cell) {
    return {static_cast<float>(cell.x - xLengthHalf), static_cast<float>(cell.y - yLengthHalf), 0};
}

// Rounds to the nearest whole number and adds a half, so 1.2 becomes 1.5 and 1.6 becomes 2.5.
// These points lie half a unit off the whole-number cell centres of GetWorldPosition.
Vector3 LevelManager::AlignToTile(float x, float z) {
    return {std::floor(x + 0.5f) + 0.5f, 0, std::floor(z + 0.5f) + 0.5f};
}

// The squared distance, which avoids a root: cells 3 and 4 apart on the two axes give 9 + 16 = 25,
// not 5. Thresholds compared with it must be squared as well.
int LevelManager::TileDistance(const Cell& a, const Cell& b) {
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    return static_cast<int>(dx * dx) + static_cast<int>(dy * dy);
}

std::vector<ITile*> LevelManager::GetNearbyTiles(Vector2Int p, int radius) {
    std::vector<ITile*> out;
    // A radius of 2 reserves 25 slots; the cap keeps a huge radius from allocating for squares
    // that are mostly empty. A negative radius skips both this and the loops and gives an empty
    // list.
    if (radius >= 0) out.reserve(std::min<size_t>(static_cast<size_t>(2 * radius + 1) * static_cast<size_t>(2 * radius + 1), 4096));
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) {
            if (ITile* t = Tiles.Get({p.x + i, p.y + j})) out.push_back(t);
        }
    return out;
}

std::vector<TileDestroyable*> LevelManager::GetNearbyDestructibleTiles(Vector2Int p, int radius) {
    std::vector<TileDestroyable*> out;
    GetNearbyDestructibleTiles(p, radius, out);
    return out;
}

// Refills the caller's vector, so one that is kept between calls can reuse its memory. Old
// contents are dropped even when a negative radius finds nothing.
void LevelManager::GetNearbyDestructibleTiles(Vector2Int p, int radius, std::vector<TileDestroyable*>& out) {
    out.clear();
    if (radius < 0) return;
    out.reserve(std::min<size_t>(static_cast<size_t>(2 * radius + 1) * static_cast<size_t>(2 * radius + 1), 4096));
    // Square by square, as GetNearbyTiles walks them. Plain tiles, most of
    // what a blast meets, skip the cast by their exact type.
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) {
            ITile* tile = Tiles.Get({p.x + i, p.y + j});
            if (!tile) continue;
            auto* destroyable = typeid(*tile) == typeid(TileDestroyable) ? static_cast<TileDestroyable*>(tile)
                                                                         : dynamic_cast<TileDestroyable*>(tile);
            if (destroyable && destroyable->CanBeDamaged()) out.push_back(destroyable);
        }
}

// Draws a distance from min to max and a sign for each axis, then multiplies by that axis: {1, 0}
// keeps the result in the origin's row. With min 0 the origin itself can be drawn. After 100
// failed draws the result is null, so callers need a plan for that.
Cell* LevelManager::RandomNearbyCell(const Cell& origin, int min, int max, bool /*excludeEnvironment*/,
                                     engine::Vector2 axis) {
    const int ax = static_cast<int>(axis.x), ay = static_cast<int>(axis.y);
    for (int draw = 1; draw <= 100; ++draw) {
        if (draw == 100) engine::Log::Warning("Could not find a valid random nearby tile, wandering cancelled");
        int dx = Random::Range(min, max + 1);
        if (!(Random::value() > 0.5f)) dx = -dx;
        // This offset is drawn even when its axis is zero, so the number of random values used by
        // a try does not depend on the axis.
        int dy = Random::Range(min, max + 1);
        if (!(Random::value() > 0.5f)) dy = -dy;
        int cx = origin.x + ax * dx, cy = origin.y + ay * dy;
        if (!IsInGrid(cx, cy)) continue;
        Cell* c = LevelGrid.Get(cx, cy);
        if (c && c->IsEmpty(true)) return c;
    }
    return nullptr;
}

Cell* LevelManager::RandomNearbyCell(const Cell& origin, int min, int max, bool /*includeEnvironment*/) {
    return RandomNearbyCell(origin, min, max, false, {1, 1});
}

// A breadth-first search over floor cells in four directions. The result counts cells, both ends
// included: the same cell gives 1, a direct neighbour 2. Zero means there is no path, or that a
// cell is null or outside the grid. The start's own type is not tested, but a different goal has
// to be a floor cell to be reached.
int LevelManager::WalkableTileDistance(const Cell* a, const Cell* b) {
    if (!a || !b || !IsInGrid(a->x, a->y) || !IsInGrid(b->x, b->y)) return 0;
    std::vector<int> distance(static_cast<size_t>(xLength) * static_cast<size_t>(yLength), 0);
    auto idx = [](int x, int y) { return static_cast<size_t>(x) * static_cast<size_t>(yLength) + static_cast<size_t>(y); };
    std::vector<Vector2Int> queue;
    // A cell gets its distance when it is queued and is skipped from then on, so it enters once at
    // most and this capacity is enough.
    queue.reserve(distance.size());
    // Zero marks an unvisited cell, so the start has to begin at 1.
    distance[idx(a->x, a->y)] = 1;
    queue.push_back({a->x, a->y});
    static constexpr Vector2Int kDirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (size_t head = 0; head < queue.size(); ++head) {
        Vector2Int c = queue[head];
        for (auto d : kDirs) {
            int nx = c.x + d.x, ny = c.y + d.y;
            if (!IsInGrid(nx, ny)) continue;
            if (distance[idx(nx, ny)] != 0 || LevelGrid.TypeAt(nx, ny) != Cell::Types::Floor) continue;
            distance[idx(nx, ny)] = distance[idx(c.x, c.y)] + 1;
            queue.push_back({nx, ny});
        }
        if (c.x == b->x && c.y == b->y) break;
    }
    return distance[idx(b->x, b->y)];
}

// Can return a wall or an occupied cell; the callers do the filtering.
Cell* LevelManager::DrawRandomCell() {
    int x = Random::Range(0, xLength);
    int y = Random::Range(0, yLength);
    return LevelGrid.Get(x, y);
}

namespace {
// A missing entrance sets no distance constraint.
bool FarFromEntrance(const Cell& c, int minimum) {
    return !LevelManager::entrance || LevelManager::TileDistance(c, *LevelManager::entrance) >= minimum;
}
}  // namespace

Cell* LevelManager::GetRandomTile() {
    Cell* candidate = nullptr;
    auto passes = [](const Cell* c) { return c && c->IsEmpty(true); };
    for (int tries = 1000; tries > 0 && !passes(candidate); --tries) candidate = DrawRandomCell();
    // The loop also ends when the tries run out, so the last candidate is tested once more instead
    // of being returned unchecked.
    return passes(candidate) ? candidate : nullptr;
}

Cell* LevelManager::GetRandomTile(int spawnDist) {
    Cell* candidate = nullptr;
    // The distance is squared, so spawnDist 10 asks for 100, which is 10 cells, and spawnDist 40
    // asks for 400, which is 20 cells.
    auto passes = [spawnDist](const Cell* c) { return c && c->IsEmpty(true) && FarFromEntrance(*c, 10 * spawnDist); };
    for (int tries = 1000; tries > 0 && !passes(candidate); --tries) candidate = DrawRandomCell();
    return passes(candidate) ? candidate : nullptr;
}

Cell* LevelManager::GetRandomTile(int spawnDist, int spreadDistance, const std::vector<Vector3>& positions,
                                  bool includeSpecial, bool excludeEdges) {
    auto passes = [&](const Cell* c) {
        if (!c || !c->IsEmpty(includeSpecial) || !FarFromEntrance(*c, 10 * spawnDist)) return false;
        for (const Vector3& p : positions) {
            const Cell* other = PositionToTile(p);
            // A position outside the grid sets no limit. With spreadDistance 5 the limit is 50: a
            // cell 7 columns away (49) is refused, one 7 columns and 1 row away (50) passes.
            if (other && TileDistance(*c, *other) < 10 * spreadDistance) return false;
        }
        if (excludeEdges)
            for (const Cell* e : edgeTiles)
                if (e == c) return false;
        return true;
    };
    Cell* candidate = nullptr;
    int tries = 1000;
    while (tries > 0 && !passes(candidate)) {
        candidate = DrawRandomCell();
        --tries;
    }
    if (tries == 0) engine::Log::Warning("Failed to find random position in less than 1000 tries");
    return passes(candidate) ? candidate : nullptr;
}

// The search is random and not exhaustive, so null after 5000 draws does not prove that the floor
// has no environment cell.
Cell* LevelManager::GetRandomEnvironment() {
    for (int tries = 0; tries < 5000; ++tries) {
        Cell* c = DrawRandomCell();
        if (c && c->Tile == Cell::Tiles::Environment) return c;
    }
    return nullptr;
}

Vector3 LevelManager::SampleNavPosition(Vector3 p) {
    // The nearest walkable point within a unit; a failed sample keeps the cell.
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(p, hit, 1) ? hit.position : p;
}

Vector3 LevelManager::GetRandomPosition(int distanceFromSpawn) {
    Cell* c = GetRandomTile(distanceFromSpawn);
    // No usable cell: the entrance, or the grid's centre.
    if (!c) {
        engine::Log::Warning("No free cell for a random position, using the entrance");
        c = entrance;
    }
    if (!c) return SampleNavPosition(GetWorldPosition(xLengthHalf, yLengthHalf));
    return SampleNavPosition(c->WorldPosition());
}

std::vector<Vector3> LevelManager::GetRandomPositions(int count, int distanceFromSpawn, int spreadDistance,
                                                     bool includeSpecial, bool excludeEdges) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        // The positions found so far are passed back in, so each new one keeps its distance from
        // those before it. A failed search is skipped, so the list can be shorter than count.
        Cell* c = GetRandomTile(distanceFromSpawn, spreadDistance, out, includeSpecial, excludeEdges);
        if (!c) continue;
        out.push_back(SampleNavPosition(c->WorldPosition()));
    }
    return out;
}

Cell* LevelManager::GetAdjacentWall(int x, int y) {
    // The order is fixed, so with walls on several sides the one at y + 1 is returned.
    static constexpr Vector2Int kOrder[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (auto d : kOrder)
        if (Cell* c = LevelGrid.Get(x + d.x, y + d.y); c && c->Type == Cell::Types::Wall) return c;
    return nullptr;
}

// A checkSize of 1 covers a block of 3 by 3 cells, and 0 only the centre. A block that reaches
// over the grid's edge counts as not empty.
bool LevelManager::IsAreaEmpty(const Cell& center, int checkSize) {
    for (int i = -checkSize; i <= checkSize; ++i)
        for (int j = -checkSize; j <= checkSize; ++j) {
            if (i == 0 && j == 0) continue;
            if (!IsInGrid(center.x + i, center.y + j)) return false;
            const Cell* c = LevelGrid.Get(center.x + i, center.y + j);
            if (!c || !c->IsEmpty(true)) return false;
        }
    return center.IsEmpty(true);
}

// --- The run and floor loop ---

void LevelManager::TypeTiles::Describe(engine::FieldVisitor& v) {
    v.Field("tiles", tiles);
    v.Field("variant", variant);
}

void LevelManager::TypeSettings::Describe(engine::FieldVisitor& v) {
    v.Field("settings", settings);
    v.Field("variant", variant);
    v.Field("weight", weight);
}

void LevelManager::TypeSettingList::Describe(engine::FieldVisitor& v) { v.Field("list", list); }

void LevelManager::TypeSpecialSettings::Describe(engine::FieldVisitor& v) {
    v.Field("specialSettings", specialSettings);
    v.Field("weight", weight);
}

namespace {
const char* CaveName(LevelManager::CaveVariants v) {
    for (auto& [value, name] : engine::EnumNames<LevelManager::CaveVariants>::values)
        if (value == v) return name;
    return "?";
}
const char* LevelName(LevelManager::LevelVariants v) {
    for (auto& [value, name] : engine::EnumNames<LevelManager::LevelVariants>::values)
        if (value == v) return name;
    return "?";
}
Transition* TheTransition() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->TransitionEffect() : nullptr;
}
}  // namespace

// An unset skill reference counts as locked, which switches its effect off.
bool LevelManager::Unlocked(const SkillSO* skill) { return skill && skill->IsUnlocked(); }

int LevelManager::FirstFloor() const { return Unlocked(spelunkersShortcutSkill) ? spelunkersShortcutFloor : 1; }

// Without a floorNumber variable this stays 0, and StartingLevel then treats each floor as floor
// 1.
int LevelManager::CurrentFloor() const { return floorNumber ? floorNumber->Value() : 0; }

void LevelManager::Start() { Init(); }

// The handle is emptied because GameManager::StopRunSounds works on this same instance and must
// not meet a released one.
void LevelManager::OnDisable() {
    MusicInstance.stop(engine::StopMode::AllowFadeout);
    MusicInstance.release();
    MusicInstance = {};
}

// A broken configuration would stop the run on some floor far from here:
// it is checked once, with one warning per gap, and each gap has a fallback.
void LevelManager::CheckConfiguration() {
    bool hasCave = false;
    for (auto& t : typeTiles) hasCave = hasCave || (t.variant == CaveVariant && t.tiles);
    if (!hasCave)
        engine::Log::Warning("The cave " + std::string(CaveName(CaveVariant)) +
                             " has no cave data; the first cave's data is used");
    auto music = caveMusic.find(CaveVariant);
    if (music == caveMusic.end() || music->second.empty())
        engine::Log::Warning("The cave " + std::string(CaveName(CaveVariant)) + " has no music; the run plays none");
    bool listsOk = !typeSettings.empty();
    for (auto& l : typeSettings) listsOk = listsOk && !l.list.empty();
    if (!listsOk)
        engine::Log::Warning("A floor has no settings list; such floors use the last list that has entries");
    if (typeSpecialSettings.empty())
        engine::Log::Warning("No special rooms are configured; the run's special floors are ordinary floors");
    if (!gemRoom || !finalGemRoom) engine::Log::Warning("A gem room is missing; the last floor may be an ordinary floor");
    warnedNoRooms = true;
}

// Prepares the run. What StartingLevel reads, such as the floor number, the two special floors and
// the ore room flag, has to be set before the routine is started at the end.
void LevelManager::Init() {
    GameManager::Ingame = true;
    if (auto* gm = GameManager::Instance()) gm->ToggleCursor(false);
    CheckConfiguration();
    // One below the first floor, because StartingLevel adds one: with a shortcut to floor 5, 4 is
    // stored and the run opens on 5. FirstFloor has to follow the same condition, or the first
    // floor is not recognised.
    if (floorNumber) floorNumber->SetValue(Unlocked(spelunkersShortcutSkill) ? spelunkersShortcutFloor - 1 : 0);
    // The two floors are drawn independently. If the ranges overlap, both can land on the same
    // number, and the run then has one such floor less.
    specialRoomFloor1 = engine::Mathf::RoundToInt(Random::Range(specialRoom1Range.x, specialRoom1Range.y));
    specialRoomFloor2 = engine::Mathf::RoundToInt(Random::Range(specialRoom2Range.x, specialRoom2Range.y));
    CoinsCollected = 0;
    ItemsCollected = {};
    // INT_MAX stays in place while the skill is locked, a value no floor number reaches.
    statics.VoidFarmerTarget = INT_MAX;
    if (Unlocked(voidFarmerSkill)) {
        float t = std::clamp(voidFarmerCurve.Evaluate(Random::value()), 0.0f, 1.0f);
        // Spreads t over 1 to MaxFloor - 1, so the last floor is never the target. With a MaxFloor
        // of 20, t 0.5 gives 1 + 18 * 0.5 = 10.
        statics.VoidFarmerTarget = engine::Mathf::RoundToInt(1 + static_cast<float>(MaxFloor - 2) * t);
    }
    AudioManager::SetGlobalParameter("cave_type", static_cast<float>(CaveVariant));
    auto music = caveMusic.find(CaveVariant);
    if (music != caveMusic.end() && !music->second.empty()) {
        AudioEventSO* chosen = music->second[static_cast<size_t>(Random::Range(0, static_cast<int>(music->second.size())))];
        if (chosen) {
            MusicInstance = AudioManager::CreateInstance(chosen->eventReference);
            MusicInstance.start();
        }
    }
    // Enemy::GlobalEnemiesFrozen = false joins here with the creatures.
    SpawnedOreRoom = false;
    StartRoutine(StartingLevel(), "StartingLevel");
}

void LevelManager::StartLevel() { StartRoutine(StartingLevel(), "StartingLevel"); }

void LevelManager::NextLevel() {
    // Raised while the old floor still stands, before StartingLevel replaces it.
    if (OnLevelReset) OnLevelReset->Raise();
    StartRoutine(StartingLevel(), "StartingLevel");
}

engine::Routine LevelManager::StartingLevel() {
    defaultN = 0;
    int floor = CurrentFloor();
    if (floor > 0 && totalFloorCount) totalFloorCount->SetValue(totalFloorCount->Value() + 1);
    ++floor;
    if (floorNumber) floorNumber->SetValue(floor);
    // The cap of 20 applies to the audio parameter alone; the floor number itself goes on
    // unchanged.
    AudioManager::SetGlobalParameter("floor_number", static_cast<float>(std::clamp(floor, 0, 20)));
    // Has to come before generation: a destruction still running holds the old floor's cells and
    // would go on to break the new tiles at those places.
    StopRangeDestruction();
    HasMined = false;
    statics.HasForcedVoidRock = false;
    if (hasPlayerTakenDamage) hasPlayerTakenDamage->SetValue(false);
    // A first answer only: it is cleared below when no room is found and set when the tutorial
    // room is chosen.
    specialRoom = floor == specialRoomFloor1 || floor == specialRoomFloor2 || floor == MaxFloor;
    CaveData = nullptr;
    for (auto& t : typeTiles)
        if (t.variant == CaveVariant) {
            CaveData = t.tiles;
            break;
        }
    if (!CaveData && !typeTiles.empty()) CaveData = typeTiles.front().tiles;
    if (roomGenerator) roomGenerator->caveData = CaveData;

    // The floor's kind: a special room, the tutorial, the ore room, or an
    // ordinary floor.
    SpecialRoomScriptableObject* room = nullptr;
    if (specialRoom) {
        if (!typeSpecialSettings.empty())
            room = Utility<TypeSpecialSettings, SpecialRoomScriptableObject*>::GetRandomWeightedObj(
                typeSpecialSettings, [](const TypeSpecialSettings& t) { return t.weight; },
                [](const TypeSpecialSettings& t) { return t.specialSettings; });
        // On the last floor the gem room replaces whatever was drawn, even when it is not set; the
        // floor then becomes an ordinary one.
        if (floor == MaxFloor) room = CaveVariant == CaveVariants::Lava ? finalGemRoom : gemRoom;
    } else if (tutorialRoom && doneTutorialRoom && !doneTutorialRoom->Value()) {
        // Until doneTutorialRoom is set, this room takes every floor that is not already special,
        // and it goes ahead of the ore room.
        room = tutorialRoom;
        specialRoom = true;
    } else if (oreRoom && !SpawnedOreRoom && floor != FirstFloor() && Unlocked(fortunateCavernsSkill) &&
               Random::value() < fortunateCavernsChance) {
        // At most once per run, as Init alone clears SpawnedOreRoom. Unlike the tutorial, this
        // leaves specialRoom false, so GenerateLevel passes false to FullGenerate and opens the
        // exit at set-up.
        room = oreRoom;
        SpawnedOreRoom = true;
    }
    if (room) {
        LevelSettings = room;
        LevelVariant = LevelVariants::Special;
        SpecialVariant = room->specialRoomSettings.SpecialVariant;
        if (roomGenerator) {
            roomGenerator->settings = room;
            roomGenerator->specialSettings = room->ResolvedSettings();
        }
    } else {
        // A special floor that found no room ends up here too. Clearing the flag keeps the
        // generator from being asked for a special room that does not exist.
        specialRoom = false;
        ChooseOrdinarySettings(floor);
    }
    GenerateLevel();
    engine::Log::Info("Floor " + std::to_string(floor) + ": " + (LevelSettings ? LevelSettings->name : std::string("default settings")) +
                      " (" + LevelName(LevelVariant) + ") in " + CaveName(CaveVariant) + ", seed " + std::to_string(seed));
    OnFloorGenerated.Invoke(floor, seed);
    // Leaves one frame between building the floor and announcing it with OnFinishGeneration, as
    // RestartingLevel does for a retry.
    co_await engine::NextFrame{};
    FinishStartingLevel(floor);
}

void LevelManager::ChooseOrdinarySettings(int floor) {
    size_t index = static_cast<size_t>(std::clamp(floor - 1, 0, MaxFloor - 1));
    const TypeSettingList* list = nullptr;
    // Starts at the floor's own list, or at the last one when there are fewer lists than floors,
    // and walks down to the first that has entries. With five lists, floor 8 has index 7 and
    // starts at 4, then tries 3. The counter begins one higher because an unsigned index has to be
    // tested before it is lowered. If nothing is found, the settings stay null and the variant
    // Default.
    for (size_t i = std::min(index, typeSettings.empty() ? 0 : typeSettings.size() - 1) + 1; i-- > 0 && !typeSettings.empty();) {
        if (!typeSettings[i].list.empty()) {
            list = &typeSettings[i];
            break;
        }
    }
    LevelSettings = nullptr;
    LevelVariant = LevelVariants::Default;
    if (list) {
        LevelSettings = Utility<TypeSettings, GenerationSettingsScriptableObject*>::GetRandomWeightedObj(
            list->list, [](const TypeSettings& t) { return t.weight; }, [](const TypeSettings& t) { return t.settings; });
        // The draw returns the settings alone, so their variant is looked up afterwards; settings
        // listed twice take the variant of their first entry.
        for (auto& t : list->list)
            if (t.settings == LevelSettings) {
                LevelVariant = t.variant;
                break;
            }
    }
    if (roomGenerator) roomGenerator->settings = LevelSettings;
}

void LevelManager::FinishStartingLevel(int floor) {
    if (OnFinishGeneration) OnFinishGeneration->Raise();
    Transition* transition = TheTransition();
    // GameManager::StartGame closes the square wipe, and the run's first floor is the one that
    // arrives behind it. Later floors come from the black screen closed by StartNextLevel.
    if (floor == FirstFloor() && transition) transition->ResetSquare();
    // The cave's floor-20 achievement joins here with the achievements.
    CheckFurthestFloor();
    if (transition) transition->PlayBlack(false, [this] { TriggerStartEvent(); }, false);
    else TriggerStartEvent();
}

void LevelManager::GenerateLevel() {
    exitOpen = false;
    leverActive = false;
    // Comes before the rest because the entrance, exit, lever and tiles read below belong to the
    // floor being generated.
    if (roomGenerator) roomGenerator->FullGenerate(specialRoom);
    if (startPosition && entrance) startPosition->SetValue(TileToPositionWorld(*entrance));
    // Set before any ExitOpen call below, since ExitOpen sends this value out as the new target
    // position.
    if (endPosition && exit) endPosition->SetValue(TileToPositionWorld(*exit));
    if (LevelVariant == LevelVariants::Default) SetupLevelDefault();
    if (LevelVariant == LevelVariants::Lever) {
        if (lever) {
            engine::Vector3 p = TileToPositionWorld(*lever);
            if (leverPosition) leverPosition->SetValue(p);
            if (onUpdateTargetPosition) onUpdateTargetPosition->Raise(p);
        } else {
            // No lever to pull: the floor could never be left.
            engine::Log::Warning("This lever floor has no lever; its exit opens at once");
            ExitOpen();
        }
    }
    // A special room opens the exit when it is won; an open-exit floor (the
    // ore room) or a floor with no room to win opens it at set-up, as do Maze
    // and Horde floors until they have rules of their own.
    if (LevelVariant == LevelVariants::Special) {
        const bool hasRoom = specialRoom && roomGenerator && roomGenerator->specialSettings.specialRoomPrefab;
        if (!hasRoom || (LevelSettings && LevelSettings->autoOpenExit)) ExitOpen();
    } else if (LevelVariant != LevelVariants::Default && LevelVariant != LevelVariants::Lever) {
        ExitOpen();
    }
}

// Decides how much tile value has to be broken before the key appears, as a random share of the
// whole floor's value. Tiles without a TileDestroyable add nothing to the sum.
void LevelManager::SetupLevelDefault() {
    int sum = 0;
    for (auto& [cell, handle] : Tiles) {
        ITile* tile = handle.Get();
        engine::GameObject* go = tile ? tile->GetGameObject() : nullptr;
        if (auto* destroyable = go ? go->GetComponent<TileDestroyable>() : nullptr) sum += destroyable->TileValue;
    }
    // With shares of 0.5 and 0.75, a sum of 200 gives lo 100 and hi 151. The upper end is
    // exclusive, so the threshold lies between 100 and 150. The added one also keeps the range
    // from being empty when both shares round down to the same number: a sum of 1 gives 0 and 1,
    // and thus a threshold of 0.
    int lo = static_cast<int>(std::floor(defaultNMin * static_cast<float>(sum)));
    int hi = static_cast<int>(std::floor(defaultNMax * static_cast<float>(sum))) + 1;
    currentN = 0;
    leverActive = false;
    if (sum <= 0) {
        // Nothing to mine means no lever: the exit opens at once.
        defaultN = 0;
        ExitOpen();
        return;
    }
    defaultN = Random::Range(lo, hi);
}

void LevelManager::TriggerStartEvent() {
    playing = true;
    if (OnLevelStart) OnLevelStart->Raise();
}

void LevelManager::OnTileDestroyed(int tileValue, engine::Vector2Int cell) {
    currentN += tileValue;
    // One tile can carry the count past the threshold, hence ">=". leverActive limits this to one
    // key per floor, which appears at the cell of the tile that reached the mark.
    if (LevelVariant == LevelVariants::Default && !leverActive && currentN >= defaultN) {
        if (roomGenerator) roomGenerator->SpawnKey(cell);
        leverActive = true;
    }
    // Each broken tile restarts the wait, so a burst of breaks ends in one nav mesh update,
    // updateNavMeshDelay seconds after the last of them. Without the stop, each tile would bring
    // an update of its own.
    StopRoutine("DelayDestroyed");
    StartRoutine(DelayDestroyed(), "DelayDestroyed");
}

engine::Routine LevelManager::DelayDestroyed() {
    co_await engine::WaitSeconds{updateNavMeshDelay};
    if (roomGenerator) roomGenerator->UpdateNavMesh();
}

void LevelManager::FoundExit() {
    if (OnLevelEnd) OnLevelEnd->Raise();
    StartNextLevel();
}

void LevelManager::ExitOpen() {
    exitOpen = true;
    if (onOpenExit) onOpenExit->Raise();
    if (onUpdateTargetPosition && endPosition) onUpdateTargetPosition->Raise(endPosition->Value());
}

void LevelManager::StartNextLevel() {
    // Stays false while the screen closes and the next floor is built; TriggerStartEvent sets it
    // again.
    playing = false;
    if (timer) timer->AddTime();
    if (OnCompleteFloor) OnCompleteFloor->Raise();
    OnCompleteFloorStatic.Invoke();
    if (Transition* t = TheTransition()) t->PlayBlack(true, [this] { NextLevel(); }, false);
    else NextLevel();
    // The product is cut down to a whole number: a luck of 1.5 with a floorCoinBonus of 5 adds 7
    // coins.
    if (Unlocked(financeFinderSkill) && runCoinCount && playerLuck)
        runCoinCount->SetValue(runCoinCount->Value() +
                               static_cast<int>(playerLuck->GetStatValue() * static_cast<float>(floorCoinBonus)));
}

void LevelManager::SkipRoom() {
    if (OnCompleteFloor) OnCompleteFloor->Raise();
    if (OnLevelEnd) OnLevelEnd->Raise();
    StartNextLevel();
}

void LevelManager::RetryLevel() {
    // Further requests are ignored until RestartingLevel has finished, so the screen is not closed
    // twice for one retry.
    if (retrying) return;
    retrying = true;
    playing = false;
    if (Transition* t = TheTransition()) t->PlayBlack(true, [this] { RestartLevel(); }, false);
    else RestartLevel();
}

void LevelManager::RestartLevel() {
    if (OnLevelReset) OnLevelReset->Raise();
    StartRoutine(RestartingLevel(), "RestartingLevel");
}

// Generates nothing: the floor number, settings and seed stay as they are. The restart rests on
// the listeners of OnLevelReset, raised just before, and of OnFinishGeneration, raised again here.
engine::Routine LevelManager::RestartingLevel() {
    co_await engine::NextFrame{};
    if (OnFinishGeneration) OnFinishGeneration->Raise();
    if (Transition* t = TheTransition()) t->PlayBlack(false, [this] { TriggerStartEvent(); }, false);
    else TriggerStartEvent();
    retrying = false;
}

void LevelManager::CheckFurthestFloor() {
    if (!gameData) return;
    auto it = gameData->furthestFloors.find(CaveVariant);
    // The record is only ever raised, and a cave without an entry does not get one here.
    if (it != gameData->furthestFloors.end() && it->second < CurrentFloor()) it->second = CurrentFloor();
}

// ---------------------------------------------------------------- range destruction

void LevelManager::DestroyAllTiles(bool autoPickupValue) {
    // Both kinds of blast share one routine and one flag, so a request made while tiles are still
    // breaking is dropped.
    if (isDestroyingAllTiles) return;
    // The range is far larger than a floor, so distance rules out no tile.
    destroyAllTilesCoroutine =
        StartRoutine(DestroyTilesInRangeCoroutine(autoPickupValue, transform()->position(), 100000), "DestroyTilesInRange");
}

void LevelManager::NuclearExplosion() {
    if (isDestroyingAllTiles) return;
    // The blast starts at the player; without that variable it starts at this object.
    engine::Vector3 origin = playerPosition ? playerPosition->Value() : transform()->position();
    destroyAllTilesCoroutine = StartRoutine(DestroyTilesInRangeCoroutine(false, origin, 20), "DestroyTilesInRange");
}

void LevelManager::StopRangeDestruction() {
    if (!isDestroyingAllTiles) return;
    // A stopped routine never reaches its own last lines, so the flag and the pickup setting are
    // put back here.
    StopRoutine(destroyAllTilesCoroutine);
    isDestroyingAllTiles = false;
    // Left on, the next floor's drops would all fly to the player.
    if (autoPickup) autoPickup->SetValue(false);
}

// Breaks tiles outward from the origin, nearest first, and spreads the work over frames.
// autoPickup holds the requested value while this runs and is switched off at the end.
engine::Routine LevelManager::DestroyTilesInRangeCoroutine(bool autoPickupValue, engine::Vector3 origin, float range) {
    isDestroyingAllTiles = true;
    if (autoPickup) autoPickup->SetValue(autoPickupValue);
    struct Key {
        float distance;
        engine::Vector2Int cell;
    };
    // The cells are copied out first because the loop erases from Tiles and pauses between frames,
    // when the map can change. Each cell is looked up again when its turn comes, and one that is
    // gone is passed over.
    std::vector<Key> keys;
    keys.reserve(Tiles.Count());
    for (const auto& entry : Tiles) keys.push_back({engine::Vector3::Distance(origin, GetWorldPosition(entry.first.x, entry.first.y)), entry.first});
    // Ties go by cell, so the order never depends on the map's.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.cell.x != b.cell.x ? a.cell.x < b.cell.x : a.cell.y < b.cell.y;
    });
    int counter = 0;
    for (const Key& key : keys) {
        if (auto* tile = dynamic_cast<TileDestroyable*>(Tiles.Get(key.cell))) {
            const engine::Vector3 at = tile->transform()->position();
            // The order was set by the cells' positions, but the range is tested against the
            // tile's own position. The two can differ, so a tile out of range is skipped and does
            // not end the loop.
            if (engine::Vector3::Distance(at, origin) > range) continue;
            const bool farFromPlayer = playerPosition && engine::Vector3::Distance(at, playerPosition->Value()) > 20;
            const float damage = tile->tileData ? static_cast<float>(tile->tileData->maxHitPoints) : tile->hitPoints;
            tile->DealDamage(LevelGrid.Get(key.cell.x, key.cell.y), damage, false, farFromPlayer);
            // Only what broke leaves the map; a covered or tougher tile stays listed.
            if (tile->IsBroken()) Tiles.Erase(key.cell);
            // Counts the tiles that were hit, broken or not. Tiles out of range and cells without
            // a destroyable tile use up none of the frame's limit.
            ++counter;
        }
        if (counter >= TileDestroyFrameLimit) {
            co_await engine::NextFrame{};
            // Set again after each pause, in case the value was changed while the routine waited.
            if (autoPickup) autoPickup->SetValue(autoPickupValue);
            counter = 0;
        }
    }
    isDestroyingAllTiles = false;
    if (autoPickup) autoPickup->SetValue(false);
}

// All, and Default when forced, pass before the save is looked at, so they need no data. Other
// variants are locked when there is no data or their number lies outside 0 to 4; for the rest the
// save decides.
bool LevelManager::CheckVariant(CaveVariants variant, const GameData* data, bool forceDefault) {
    if (variant == CaveVariants::All) return true;
    if (variant == CaveVariants::Default && forceDefault) return true;
    int i = static_cast<int>(variant);
    if (i < 0 || i > 4 || !data) return false;
    return data->IsCaveUnlocked(variant);
}

}  // namespace game
