#pragma once
// Gives the sprite on its object a list of materials of its own choosing.
#include <memory>
#include <vector>

#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"

namespace game {

class SpriteMultiMaterial : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;

    void Awake() override;
};

}  // namespace game
