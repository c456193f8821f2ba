#pragma once
// The player's shadow: under the player, nudged against the floor's up direction.
#include "engine/scene/Behaviour.h"

namespace game {

class Vector3Variable;

class PlayerShadow : public engine::Behaviour {
public:
    Vector3Variable* playerPosition = nullptr;
    float y = 0.01f;
    float upOffset = 0.5f;
    void LateUpdate() override;
};

}  // namespace game
