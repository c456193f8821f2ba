#pragma once
// Turns smoothly toward another transform's rotation.
#include "engine/scene/Behaviour.h"

namespace game {

class SmoothAnchorRotation : public engine::Behaviour {
public:
    engine::Transform* anchor = nullptr;
    float rotationSpeed = 10;
    void Update() override;
};

}  // namespace game
