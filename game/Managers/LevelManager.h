#pragma once
// The cave scene's run manager. This header holds the static grid state that
// the whole cave reads (one resettable object) and the grid queries.
#include <climits>
#include <cstdint>
#include <utility>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Event.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "game/Generation/Cell.h"
#include "game/Generation/CellGrid.h"
#include "game/Generation/TileMap.h"

namespace game {

class ITile;
class TileDestroyable;
class AudioEventSO;
class BoolVariable;
class GameData;
class GameEvent;
class GenerationSettingsScriptableObject;
class SpecialRoomScriptableObject;
class CaveDataScriptableObject;
class IntVariable;
class RoomGenerator;
class SkillSO;
class StatSO;
class Timer;
class Vector3Event;
class Vector3Variable;

class LevelManager : public engine::Behaviour {
public:
    enum class CaveVariants { Default = 0, Dungeon = 1, Jungle = 2, Frozen = 3, Lava = 4, All = 5, None = 6 };
    enum class CaveVariantsMultiple { None = 0, Default = 1, Dungeon = 2, Jungle = 4, Frozen = 8, Lava = 16 };
    enum class LevelVariants { Default = 0, Lever = 1, Maze = 2, Horde = 3, Special = 4 };
    enum class SpecialVariants { Bomb = 0, Memory = 1, Stealth = 2, Ambush = 3, Gem = 4, Ore = 5, Tutorial = 6 };

    // Everything static lives here so one Reset() starts a clean process state.
    struct StaticState {
        CellGrid LevelGrid;
        int xLength = 0, yLength = 0;
        int xLengthHalf = 0, yLengthHalf = 0;
        TileMap Tiles;
        // Cell pointers are good for the current floor only; code that keeps
        // a cell across floors keeps a CellRef.
        Cell* entrance = nullptr;
        Cell* exit = nullptr;
        Cell* lever = nullptr;
        std::vector<Cell*> edgeTiles;
        int seed = 0;
        engine::Vector2 UpDirection{0, 1};
        std::shared_ptr<engine::Texture2D> lightMap;
        CaveVariants CaveVariant = CaveVariants::Default;
        LevelVariants LevelVariant = LevelVariants::Default;
        SpecialVariants SpecialVariant = SpecialVariants::Bomb;
        GenerationSettingsScriptableObject* LevelSettings = nullptr;
        CaveDataScriptableObject* CaveData = nullptr;
        int VoidFarmerTarget = INT_MAX;
        bool HasForcedVoidRock = false;
        bool HasMined = false;
        bool SpawnedOreRoom = false;
        int CoinsCollected = 0;
        // First-collection order: the summary lists equal rarities as found.
        nlohmann::ordered_map<std::string, int> ItemsCollected;
        engine::EventInstance MusicInstance;
    };
    static StaticState statics;
    static void ResetStatics();
    // Sizes follow the grid: world positions are measured from its centre.
    static void SetGridSize(int width, int height);
    // A fresh, filled width x height grid (a new floor) with its sizes set.
    static CellGrid& NewGrid(int width, int height);

    // The public static fields, as the rest of the game names them.
    static CellGrid& LevelGrid;
    static int& xLength;
    static int& yLength;
    static int& xLengthHalf;
    static int& yLengthHalf;
    // Cell to tile, held weakly: a destroyed tile reads as none and leaves.
    static TileMap& Tiles;
    static Cell*& entrance;
    static Cell*& exit;
    static Cell*& lever;
    static std::vector<Cell*>& edgeTiles;
    static int& seed;
    static engine::Vector2& UpDirection;
    static std::shared_ptr<engine::Texture2D>& lightMap;
    static CaveVariants& CaveVariant;
    static LevelVariants& LevelVariant;
    static SpecialVariants& SpecialVariant;
    static GenerationSettingsScriptableObject*& LevelSettings;
    static CaveDataScriptableObject*& CaveData;
    static bool& HasMined;
    static bool& SpawnedOreRoom;
    static int& CoinsCollected;
    static nlohmann::ordered_map<std::string, int>& ItemsCollected;
    static engine::EventInstance& MusicInstance;
    static inline engine::Event<> OnCompleteFloorStatic;
    // Whether a cave is open on the record: All always; Default when
    // forceDefault; Default to Lava by the record's unlocked flags.
    static bool CheckVariant(CaveVariants variant, const GameData* data, bool forceDefault);

    // --- The run and floor loop of the cave scene ---
    struct TypeTiles {
        CaveDataScriptableObject* tiles = nullptr;
        CaveVariants variant = CaveVariants::Default;
        void Describe(engine::FieldVisitor& v);
    };
    struct TypeSettings {
        GenerationSettingsScriptableObject* settings = nullptr;
        LevelVariants variant = LevelVariants::Default;
        int32_t weight = 1;
        void Describe(engine::FieldVisitor& v);
    };
    struct TypeSettingList {
        std::vector<TypeSettings> list;
        void Describe(engine::FieldVisitor& v);
    };
    struct TypeSpecialSettings {
        SpecialRoomScriptableObject* specialSettings = nullptr;
        int32_t weight = 1;
        void Describe(engine::FieldVisitor& v);
    };

    static constexpr float fortunateCavernsChance = 0.033333335f;
    static constexpr int spelunkersShortcutFloor = 10;
    static constexpr int TileDestroyFrameLimit = 10;
    float updateNavMeshDelay = 1;
    int floorCoinBonus = 50;
    engine::Vector2 specialRoom1Range{5, 9};
    engine::Vector2 specialRoom2Range{15, 19};

    // Configured by the cave scene.
    RoomGenerator* roomGenerator = nullptr;
    std::vector<TypeTiles> typeTiles;
    std::vector<TypeSettingList> typeSettings;
    std::vector<TypeSpecialSettings> typeSpecialSettings;
    SpecialRoomScriptableObject* gemRoom = nullptr;
    SpecialRoomScriptableObject* finalGemRoom = nullptr;
    SpecialRoomScriptableObject* tutorialRoom = nullptr;
    SpecialRoomScriptableObject* oreRoom = nullptr;
    Timer* timer = nullptr;
    std::map<CaveVariants, std::vector<AudioEventSO*>> caveMusic;
    BoolVariable* doneTutorialRoom = nullptr;
    float defaultNMin = 0.5f, defaultNMax = 0.75f;
    GameData* gameData = nullptr;
    GameEvent* OnFinishGeneration = nullptr;
    GameEvent* OnLevelEnd = nullptr;
    GameEvent* OnLevelReset = nullptr;
    GameEvent* OnCompleteFloor = nullptr;
    GameEvent* OnLevelStart = nullptr;
    // Raised when a floor must open its exit at set-up (it has no way to earn it).
    GameEvent* onOpenExit = nullptr;
    Vector3Variable* startPosition = nullptr;
    Vector3Variable* endPosition = nullptr;
    Vector3Variable* leverPosition = nullptr;
    IntVariable* floorNumber = nullptr;
    Vector3Event* onUpdateTargetPosition = nullptr;
    IntVariable* runCoinCount = nullptr;
    IntVariable* totalFloorCount = nullptr;
    BoolVariable* autoPickup = nullptr;
    Vector3Variable* playerPosition = nullptr;
    BoolVariable* hasPlayerTakenDamage = nullptr;
    SkillSO* voidFarmerSkill = nullptr;
    engine::AnimationCurve voidFarmerCurve;
    SkillSO* financeFinderSkill = nullptr;
    StatSO* playerLuck = nullptr;
    SkillSO* fortunateCavernsSkill = nullptr;
    SkillSO* spelunkersShortcutSkill = nullptr;
    CaveVariants overrideCaveVariant = CaveVariants::Default;

    void Init();
    void StartLevel();
    void NextLevel();
    void GenerateLevel();
    void SetupLevelDefault();
    void SetupLevelLever() {}
    void TriggerStartEvent();
    // A destroyed tile's value on its cell (the tile-destroyed channel's answer).
    void OnTileDestroyed(int tileValue, engine::Vector2Int cell);
    void FoundExit();
    void ExitOpen();
    void StartNextLevel();
    void SkipRoom();
    void RetryLevel();
    // The weighted settings of an ordinary floor.
    void ChooseOrdinarySettings(int floor);
    // The floor's second step, a frame after generation.
    void FinishStartingLevel(int floor);
    void RestartLevel();
    void CheckFurthestFloor();
    // Breaks the minable tiles in range, nearest first, ten a frame: every one
    // on the floor (from the manager), or those within 20 of the player (the
    // nuclear strike, drops staying where they fall). Ignored while one runs.
    void DestroyAllTiles(bool autoPickupValue);
    void NuclearExplosion();
    bool IsDestroyingAllTiles() const { return isDestroyingAllTiles; }
    void OverrideCaveVariant() { CaveVariant = overrideCaveVariant; }

    int CurrentFloor() const;
    int DefaultN() const { return defaultN; }
    int CurrentN() const { return currentN; }
    bool LeverActive() const { return leverActive; }
    bool IsExitOpen() const { return exitOpen; }
    bool IsRetrying() const { return retrying; }
    // The floor has started (its fade-in ended) and is not yet being left.
    bool IsPlaying() const { return playing; }
    int SpecialRoomFloor1() const { return specialRoomFloor1; }
    int SpecialRoomFloor2() const { return specialRoomFloor2; }
    // The first floor of a run: 10 with the spelunkers' shortcut, else 1.
    int FirstFloor() const;
    // Raised with each floor's number and seed once it is generated (tests, scripts).
    static inline engine::Event<int, int> OnFloorGenerated;

    void Start() override;
    void OnDisable() override;

    static int GetVoidFarmerTarget() { return statics.VoidFarmerTarget; }
    static void SetVoidFarmerTarget(int v) { statics.VoidFarmerTarget = v; }
    static bool GetHasForcedVoidRock() { return statics.HasForcedVoidRock; }
    static void SetHasForcedVoidRock(bool v) { statics.HasForcedVoidRock = v; }

    static constexpr engine::Vector3 DisabledPosition{-10000, -10000, 10000};
    static constexpr int MaxFloor = 20;

    static engine::Vector3 UpDirectionVector3() { return {UpDirection.x, 0, UpDirection.y}; }

    // Grid queries. Cells outside the grid count as solid rock; "none" is null.
    static bool IsInGrid(int x, int y) { return x >= 0 && x < xLength && y >= 0 && y < yLength; }
    static Cell* PositionToTile(engine::Vector3 world);
    static engine::Vector2Int GetGridPosition(engine::Vector3 world);
    static engine::Vector3 GetWorldPosition(int x, int y);
    static engine::Vector3 TileToPositionWorld(const Cell& cell) { return GetWorldPosition(cell.x, cell.y); }
    static engine::Vector3 TileToPositionWorld(engine::Vector3 mapPosition) { return {mapPosition.x + 1, 0, mapPosition.y + 1}; }
    static engine::Vector3 TileToPositionMap(const Cell& cell);
    static engine::Vector3 AlignToTile(float x, float z);
    static int TileDistance(const Cell& a, const Cell& b);
    static std::vector<ITile*> GetNearbyTiles(engine::Vector2Int p, int radius);
    // The minable tiles still standing in the square of `radius` around p.
    static std::vector<TileDestroyable*> GetNearbyDestructibleTiles(engine::Vector2Int p, int radius);
    // The same into `out` (emptied first), which keeps its room for the next call.
    static void GetNearbyDestructibleTiles(engine::Vector2Int p, int radius, std::vector<TileDestroyable*>& out);
    static Cell* RandomNearbyCell(const Cell& origin, int min, int max, bool excludeEnvironment, engine::Vector2 axis);
    static Cell* RandomNearbyCell(const Cell& origin, int min, int max, bool includeEnvironment);
    static int WalkableTileDistance(const Cell* a, const Cell* b);
    static Cell* GetRandomTile();
    static Cell* GetRandomTile(int spawnDist);
    static Cell* GetRandomTile(int spawnDist, int spreadDistance, const std::vector<engine::Vector3>& positions,
                               bool includeSpecial, bool excludeEdges);
    static Cell* GetRandomEnvironment();
    static engine::Vector3 GetRandomPosition(int distanceFromSpawn);
    static std::vector<engine::Vector3> GetRandomPositions(int count, int distanceFromSpawn, int spreadDistance,
                                                           bool includeSpecial, bool excludeEdges);
    static Cell* GetAdjacentWall(int x, int y);
    static bool IsAreaEmpty(const Cell& center, int checkSize);

private:
    engine::Routine StartingLevel();
    engine::Routine RestartingLevel();
    engine::Routine DelayDestroyed();
    engine::Routine DestroyTilesInRangeCoroutine(bool autoPickupValue, engine::Vector3 origin, float range);
    void StopRangeDestruction();
    void CheckConfiguration();
    static bool Unlocked(const SkillSO* skill);

    bool specialRoom = false;
    int specialRoomFloor1 = 0, specialRoomFloor2 = 0;
    int currentN = 0, defaultN = 0;
    bool leverActive = false;
    bool exitOpen = false;
    bool retrying = false;
    bool playing = false;
    bool warnedNoRooms = false;
    engine::RoutineHandle destroyAllTilesCoroutine;
    bool isDestroyingAllTiles = false;

    static Cell* DrawRandomCell();
    static engine::Vector3 SampleNavPosition(engine::Vector3 p);
};

inline LevelManager::StaticState LevelManager::statics{};
inline CellGrid& LevelManager::LevelGrid = LevelManager::statics.LevelGrid;
inline int& LevelManager::xLength = LevelManager::statics.xLength;
inline int& LevelManager::yLength = LevelManager::statics.yLength;
inline int& LevelManager::xLengthHalf = LevelManager::statics.xLengthHalf;
inline int& LevelManager::yLengthHalf = LevelManager::statics.yLengthHalf;
inline TileMap& LevelManager::Tiles = LevelManager::statics.Tiles;
inline Cell*& LevelManager::entrance = LevelManager::statics.entrance;
inline Cell*& LevelManager::exit = LevelManager::statics.exit;
inline Cell*& LevelManager::lever = LevelManager::statics.lever;
inline std::vector<Cell*>& LevelManager::edgeTiles = LevelManager::statics.edgeTiles;
inline int& LevelManager::seed = LevelManager::statics.seed;
inline engine::Vector2& LevelManager::UpDirection = LevelManager::statics.UpDirection;
inline std::shared_ptr<engine::Texture2D>& LevelManager::lightMap = LevelManager::statics.lightMap;
inline LevelManager::CaveVariants& LevelManager::CaveVariant = LevelManager::statics.CaveVariant;
inline LevelManager::LevelVariants& LevelManager::LevelVariant = LevelManager::statics.LevelVariant;
inline LevelManager::SpecialVariants& LevelManager::SpecialVariant = LevelManager::statics.SpecialVariant;
inline GenerationSettingsScriptableObject*& LevelManager::LevelSettings = LevelManager::statics.LevelSettings;
inline CaveDataScriptableObject*& LevelManager::CaveData = LevelManager::statics.CaveData;
inline bool& LevelManager::HasMined = LevelManager::statics.HasMined;
inline bool& LevelManager::SpawnedOreRoom = LevelManager::statics.SpawnedOreRoom;
inline int& LevelManager::CoinsCollected = LevelManager::statics.CoinsCollected;
inline nlohmann::ordered_map<std::string, int>& LevelManager::ItemsCollected = LevelManager::statics.ItemsCollected;
inline engine::EventInstance& LevelManager::MusicInstance = LevelManager::statics.MusicInstance;

}  // namespace game

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::LevelManager::CaveVariants> {
    static constexpr std::pair<game::LevelManager::CaveVariants, const char*> values[] = {
        {game::LevelManager::CaveVariants::Default, "Default"}, {game::LevelManager::CaveVariants::Dungeon, "Dungeon"},
        {game::LevelManager::CaveVariants::Jungle, "Jungle"},   {game::LevelManager::CaveVariants::Frozen, "Frozen"},
        {game::LevelManager::CaveVariants::Lava, "Lava"},       {game::LevelManager::CaveVariants::All, "All"},
        {game::LevelManager::CaveVariants::None, "None"},
    };
};
template <>
struct EnumNames<game::LevelManager::LevelVariants> {
    static constexpr std::pair<game::LevelManager::LevelVariants, const char*> values[] = {
        {game::LevelManager::LevelVariants::Default, "Default"}, {game::LevelManager::LevelVariants::Lever, "Lever"},
        {game::LevelManager::LevelVariants::Maze, "Maze"},       {game::LevelManager::LevelVariants::Horde, "Horde"},
        {game::LevelManager::LevelVariants::Special, "Special"},
    };
};
template <>
struct EnumNames<game::LevelManager::SpecialVariants> {
    static constexpr std::pair<game::LevelManager::SpecialVariants, const char*> values[] = {
        {game::LevelManager::SpecialVariants::Bomb, "Bomb"},     {game::LevelManager::SpecialVariants::Memory, "Memory"},
        {game::LevelManager::SpecialVariants::Stealth, "Stealth"}, {game::LevelManager::SpecialVariants::Ambush, "Ambush"},
        {game::LevelManager::SpecialVariants::Gem, "Gem"},       {game::LevelManager::SpecialVariants::Ore, "Ore"},
        {game::LevelManager::SpecialVariants::Tutorial, "Tutorial"},
    };
};
}  // namespace engine
