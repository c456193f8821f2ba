#pragma once
// Anything placed on a grid cell (minable tiles, chests, torches, entrance,
// exit, lever, temporary objects). The tile behaviours fill in the rest.
namespace engine {
class GameObject;
}

namespace game {

class ITile {
public:
    virtual ~ITile() = default;
    virtual engine::GameObject* GetGameObject() = 0;
};

}  // namespace game
