#pragma once
// The cave scene's floor generator: one synchronous FullGenerate per floor
// seeds the global generator, carves the cave, joins it into one room, places
// the points of interest, lights it and hands it to the building steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Generation/CaveGimmicksData.h"
#include "game/Generation/CellGrid.h"
#include "game/Generation/IFloorBuilder.h"
#include "game/Generation/Room.h"
#include "game/Generation/SpecialRoomSettings.h"
#include "game/Generation/WalkerObject.h"
#include "game/Managers/LevelManager.h"

namespace engine {
class GameObject;
}

namespace game {

class CaveDataScriptableObject;
class GenerationSettingsScriptableObject;
class LightingSettingsSO;
class LightSource;
class Torch;
class SkillSO;
class PotionSO;
class IntVariable;

class RoomGenerator : public engine::Behaviour {
public:
    // Names of the two global shader values the light map is published as.
    static constexpr const char* LightMap = "_LightMap";
    static constexpr const char* RoomSize = "_RoomSize";
    static constexpr const char* COLOR = "_Color";
    static constexpr float PIRATE_FEVER_CHEST_MAX_MULTIPLIER = 3.0f;
    static constexpr float PIRATE_FEVER_CHEST_CHANCE_MULTIPLIER = 3.0f;
    // A floor without a room big enough is carved again this many times.
    static constexpr int RoomRetries = 3;
    // The glow of the entrance, exit and lever.
    static constexpr int GlowBrightness = 10;

    // Set by the run loop before each floor.
    CaveDataScriptableObject* caveData = nullptr;
    GenerationSettingsScriptableObject* settings = nullptr;
    SpecialRoomSettings specialSettings;

    // Seeding.
    int seed = 0;
    bool randomSeed = false;

    // Carving.
    std::vector<WalkerObject> walkers;
    int tileCount = 0;
    // The automaton's scratch copy: one solid flag per cell with a solid
    // border ring, remade only when the grid size changes.
    struct ScratchGrid {
        int width = -1, height = -1;
        std::vector<uint8_t> solid;
    } copyGrid;
    engine::Vector3 groundColliderSize{};

    // Rooms.
    std::vector<std::unique_ptr<Room>> allRooms;
    Room* mainRoom = nullptr;

    // Points of interest and features.
    std::vector<Cell*> chests;
    std::vector<Cell*> secretRoomTiles;
    std::vector<Cell*> secretRoomWalls;
    CaveGimmicksData gimmicksData;
    SkillSO* pirateFeverSkill = nullptr;
    PotionSO* resourcePotion = nullptr;
    IntVariable* floorNumber = nullptr;
    // The lever object of the floor, hidden on ordinary floors until it is
    // spawned.
    engine::Handle<engine::Behaviour> leverObject;
    engine::Handle<engine::Renderer> fogMesh;
    engine::Handle<engine::Renderer> godRaysRenderer;

    // Lighting.
    std::vector<engine::Handle<LightSource>> lightSources;
    engine::Handle<Torch> secretRoomTorch;

    // Later steps: building and the navigation bake.
    IFloorBuilder* building = nullptr;
    INavMeshBaker* navMeshBaker = nullptr;

    // Adds a generator set up for the cave scene (a new seed every floor).
    static RoomGenerator* AddToCaveScene(engine::GameObject& go);

    // Pipeline.
    void FullGenerate(bool doSpecial);
    void RegenerateRoom();
    void ResetRoom();
    void InitGrid(CellGrid& grid);
    void PlaceSpecial(engine::Vector2Int origin, int width, int height);
    void WalkerStart();
    void WalkerGenerate();
    void AddCellularAutomaton(int iterations);
    static void CopyGrid(const CellGrid& source, CellGrid& destination);

    // Rooms, connections and polish.
    void CreateRooms();
    std::vector<std::unique_ptr<Room>> FindRooms();
    void ConnectRooms(std::vector<Room*>& rooms, bool forceAccessibility);
    void CreateConnection(Room& a, Room& b, const Cell& origin, const Cell& destination);
    static std::vector<Cell*> GetLine(const Cell& from, const Cell& to);
    void DrawCircle(const Cell& tile, int radius);
    void PolishRoom();
    static Cell* FindClosestCell(const Cell& from, const std::vector<Cell*>& cells);

    // Points of interest and features.
    void AddPOIs();
    void GenerateEnvironment();
    void ApplyCaveVariant();
    Cell* FindFurthestEdge(Cell& start);
    Cell* FindFurthestEdge(const std::vector<Cell*>& from);
    std::pair<Cell*, Cell*> FindFurthestEdges(Room& room);
    void PlaceChests(const std::vector<Cell*>& valid, Cell::Tiles chestType, float chance, int chestMax);
    void CreateSecretRoom();
    void GenerateFlowers();
    void RandomlyPlaceObjects(const engine::Template* tileTemplate, engine::Vector2Int countRange, int checkSize,
                              bool useMinDistance);
    void RandomlyOverrideTiles(const engine::Template* tileTemplate, engine::Vector2Int countRange, int checkSize,
                               bool useMinDistance);
    void RevealSecretRoom();

    // Lighting.
    void PlaceTorches();
    void SetLightLevel(Cell& origin, int brightness, engine::Color lightColor);
    static float CalculateLightIntensity(int remainingBrightness, int initialBrightness, float falloffExponent);
    static engine::Color BlendColors(engine::Color newColor, engine::Color existingColor, float intensity);
    std::shared_ptr<engine::Texture2D> CreateLightMap(engine::Vector2Int size);
    std::shared_ptr<engine::Texture2D> CreateEmptyLightMap(engine::Vector2Int size);
    void ApplyLighting();
    void ResetLighting();
    void UpdateLighting();
    void UpdateLightingOverTime(std::shared_ptr<engine::Texture2D> start, float duration);
    void UpdateLightingOverTime();
    bool IsBlending() const { return blend.active; }
    // Lights a cell as an entrance, exit or lever glow, and keeps it for every
    // later relight.
    void AddGlow(Cell& cell);
    // Registers a placed light (the building steps call it).
    void RegisterLightSource(LightSource* source);
    // A placed torch takes its lit level and colour from the cave's lighting.
    void ConfigureTorch(Torch& torch) const;

    // Building steps, through `building` (nothing until one is installed).
    void ClearRoom();
    void SetTiles();
    void SpawnSpecial(engine::Vector2Int origin, const engine::Template& roomPrefab);
    void InstantiateTile(const engine::Template& tileTemplate, engine::Vector3 worldPosition, int cellX, int cellY,
                         bool orientTile, OrientAxis orientAxis);
    // During play: the lever on a cell, and a background rebuild of the
    // walking mesh.
    void SpawnKey(engine::Vector2Int position);
    void UpdateNavMesh();

    const GenerationSettingsScriptableObject& Settings() const;
    const LightingSettingsSO& Lighting() const;

    void Update() override;

private:
    void CarveAndJoin(bool doSpecial);
    void CarveFallbackRoom();
    void SealOuterRing();
    void PublishEdgeTiles();
    void ApplyGlows();
    void RelightFromSources();
    void ApplyLightingOverTime(const std::shared_ptr<engine::Texture2D>& start, float duration);
    void StepBlend(float deltaTime);
    void EndBlend();
    void BakeInto(engine::Texture2D& texture) const;
    std::shared_ptr<engine::Texture2D> AcquireTexture(engine::Vector2Int size);
    engine::Vector2Int SpecialOrigin() const { return {LevelManager::xLengthHalf, LevelManager::yLengthHalf}; }

    // Cells lit as the entrance, exit and lever glow, replayed by every relight.
    std::vector<Cell*> glowCells;
    // The light spread's scratch: visited marks and frontiers, kept between calls.
    std::vector<uint32_t> lightVisited;
    uint32_t lightStamp = 0;
    std::vector<Cell*> frontier, nextFrontier;
    // Textures handed out as light maps; one not referenced elsewhere is reused.
    std::vector<std::shared_ptr<engine::Texture2D>> texturePool;

    struct Blend {
        bool active = false;
        float elapsed = 0;
        float duration = 0;
        std::vector<engine::Color32> start, end;
        std::shared_ptr<engine::Texture2D> output;
    } blend;
};

}  // namespace game
