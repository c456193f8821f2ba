#pragma once
// The building steps of a floor (scene objects, tile maps, walls, the special
// room). Generation calls them through this interface; until a builder is
// installed they do nothing and draw nothing.
#include "engine/core/Vector.h"

namespace engine {
struct Template;
}

namespace game {

class RoomGenerator;
enum class OrientAxis { Any = 0, X = 1, Y = 2, Random = 3 };

class IFloorBuilder {
public:
    virtual ~IFloorBuilder() = default;
    virtual void ClearRoom(RoomGenerator& generator) = 0;
    virtual void SetTiles(RoomGenerator& generator) = 0;
    virtual void SpawnSpecial(RoomGenerator& generator, engine::Vector2Int origin, const engine::Template& roomPrefab) = 0;
    virtual void InstantiateTile(RoomGenerator& generator, const engine::Template& tileTemplate, engine::Vector3 worldPosition,
                                 int cellX, int cellY, bool orientTile, OrientAxis orientAxis) = 0;
    // Puts the lever on a cell during play.
    virtual void SpawnKey(RoomGenerator& generator, engine::Vector2Int position) = 0;
};

// The navigation meshes: a synchronous bake of both for a new floor, and a
// background rebuild of the walking mesh during play.
class INavMeshBaker {
public:
    virtual ~INavMeshBaker() = default;
    virtual void Init() = 0;
    virtual void UpdateWalkMeshAsync() = 0;
};

}  // namespace game
