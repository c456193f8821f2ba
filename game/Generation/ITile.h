#pragma once
// Anything placed on a grid cell (minable tiles, chests, torches, entrance,
// exit, lever, temporary objects). The tile behaviours fill in the rest.
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace game {

class TileMap;

class ITile {
public:
    ITile() = default;
    ITile(const ITile&) = delete;
    ITile& operator=(const ITile&) = delete;
    // Leaves the tile map it stands in, so no entry outlives the tile.
    virtual ~ITile();
    virtual engine::GameObject* GetGameObject() = 0;

private:
    friend class TileMap;
    TileMap* placedIn = nullptr;
    engine::Vector2Int placedAt{};
};

}  // namespace game
