#pragma once
// A positioned sprite object, the building block of the camp's scenery.
#include <string>

#include "engine/core/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class WorldSprite {
public:
    static engine::GameObject* Create(const std::string& name, engine::Transform* parent, engine::Vector3 at,
                                      const std::string& sprite, engine::Vector2 size, int order);
};

}  // namespace game
