#pragma once
// Gives a renderer one look drawn at random from a list (sprite names).
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class RandomMesh : public engine::Behaviour {
public:
    engine::SpriteRenderer* meshFilter = nullptr;
    std::vector<std::string> meshes;
    // An empty list draws nothing and changes nothing.
    void Set();
};

}  // namespace game
