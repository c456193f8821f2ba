#pragma once
// Turns a generated grid into scene objects: ground, grass and glowing
// ground, one wall per wall cell, minable tiles, chests, torches, the
// entrance, exit and lever, and the special room. Walls, tiles, torches and
// chests come from pools and are parked between floors; the entrance, exit
// and lever are single objects that move from floor to floor.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Generation/ChestData.h"
#include "game/Generation/IFloorBuilder.h"
#include "game/Generation/WeightedObj.h"

namespace game {

class BugAttributesScriptableObject;
class Cell;
class GameData;
class ITile;
class Inventory;
class ItemScriptableObject;
class PotionSO;
class RoomGenerator;
class SpecialRoomPrefab;
class TileChest;
class TileDestroyable;
class TileEntrance;
class TileExit;
class TileScriptableObject;
class TileTemporary;
class Torch;
class WallSetter;

class FloorBuilder : public engine::Behaviour, public IFloorBuilder {
public:
    using Candidate = WeightedObj<TileScriptableObject*>;

    // Parents and tile maps.
    engine::Handle<engine::GameObject> environmentMap, wallMap;
    engine::Handle<engine::Tilemap> groundMap, grassMap, emissiveGroundMap;
    // Ground tiles with a glowing twin.
    std::map<const engine::Tile*, const engine::Tile*> emissiveGroundTiles;
    // Templates.
    const engine::Template* bugPrefab = nullptr;
    const engine::Template* wallPrefab = nullptr;
    const engine::Template* tilePrefab = nullptr;
    const engine::Template* entrancePrefab = nullptr;
    const engine::Template* exitPrefab = nullptr;
    const engine::Template* leverPrefab = nullptr;
    const engine::Template* chestPrefab = nullptr;
    const engine::Template* torchPrefab = nullptr;
    ChestData goldenChestData;
    // The four pools, in creation order, and their use in the current build.
    std::vector<engine::Handle<WallSetter>> wallObjects;
    std::vector<engine::Handle<TileDestroyable>> tileObjects;
    std::vector<engine::Handle<Torch>> torchObjects;
    std::vector<engine::Handle<TileChest>> chestObjects;
    int wallObjectCount = 0, tileObjectCount = 0, torchObjectCount = 0, chestObjectCount = 0;
    int wallPoolCount = 100, tilePoolCount = 100, torchPoolCount = 20, chestPoolCount = 5;
    engine::Handle<TileEntrance> entranceObject;
    engine::Handle<TileExit> exitObject;
    std::vector<engine::Handle<TileTemporary>> temporaryTiles;
    engine::Handle<SpecialRoomPrefab> specialRoom;
    engine::Handle<engine::GameObject> specialRoomObject;
    std::vector<engine::Handle<engine::Behaviour>> bugs;
    // Read by the tile-weight rule.
    GameData* gameData = nullptr;
    Inventory* playerInventory = nullptr;
    PotionSO* rarityPotion = nullptr;
    TileScriptableObject* runeRockTile = nullptr;
    ItemScriptableObject* runeRock = nullptr;
    // Set up each tile handed out (skills, channels, text popups); the
    // scene builder installs it.
    std::function<void(TileDestroyable&)> configureTile;
    // The one rubble effect every wall of the cave plays when it breaks.
    engine::Handle<engine::ParticleSystem> wallRubble;

    // IFloorBuilder.
    void ClearRoom(RoomGenerator& generator) override;
    void SetTiles(RoomGenerator& generator) override;
    void SpawnSpecial(RoomGenerator& generator, engine::Vector2Int origin, const engine::Template& roomPrefab) override;
    void InstantiateTile(RoomGenerator& generator, const engine::Template& tileTemplate, engine::Vector3 worldPosition,
                         int cellX, int cellY, bool orientTile, OrientAxis orientAxis) override;

    void SetTilemap(engine::Tilemap* tilemap, const std::vector<engine::Vector2Int>& positions2D,
                    const std::vector<const engine::Tile*>& tiles2D);
    ITile* GetPooledTile(RoomGenerator& generator, const Cell& tile);
    engine::Quaternion OrientTile(int x, int y, OrientAxis axis) const;
    static engine::Vector2Int GetFreeDirection(int x, int y, int dx, int dy);
    static engine::Vector3 GetWallDirection(int x, int y);
    // The weight of one candidate on this floor.
    int TileWeight(const RoomGenerator& generator, const Candidate& candidate, bool isMaxFloor, float potionValue) const;
    // One weighted choice over the candidates (one draw); none when nothing fits.
    TileScriptableObject* ChooseTile(const RoomGenerator& generator, const std::vector<Candidate>& candidates) const;
    void SpawnKey(RoomGenerator& generator, engine::Vector2Int position) override;
    void CreatePool(RoomGenerator& generator);
    void RemovePool();

    // Which pooled object is on which cell, and what broke: for the floor's
    // own checks (tests, the headless run).
    WallSetter* WallAt(int x, int y) const;

private:
    WallSetter* NextWall();
    TileDestroyable* NextTile();
    Torch* NextTorch();
    TileChest* NextChest();
    engine::Transform* Parent(const engine::Handle<engine::GameObject>& map) const;
    template <class T>
    T* MakeFromTemplate(const engine::Template* tmpl, const engine::Handle<engine::GameObject>& parent);
    void Register(int x, int y, ITile* tile);
    void InstallPhysicsWalls();

    RoomGenerator* current = nullptr;
    // Scratch of SetTiles, kept between floors.
    std::vector<engine::Vector2Int> groundPositions, grassPositions;
    std::vector<const engine::Tile*> groundTiles, grassTiles;
    std::vector<int> wallCells;
};

}  // namespace game
