#pragma once
// Holds the object's world rotation at fixed Euler angles (degrees).
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class ForceRotation : public engine::Behaviour {
public:
    engine::Vector3 worldRotation;
    void LateUpdate() override;
};

}  // namespace game
