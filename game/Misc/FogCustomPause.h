#pragma once
// Tells the fog material when the game paused, so its drift stops there.
#include <memory>

#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"

namespace game {

class FogCustomPause : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;  // the fog's shared material

    void SetPause(bool value);
    void Awake() override;
};

}  // namespace game
