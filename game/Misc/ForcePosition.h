#pragma once
// Pins chosen world axes of the object's position to fixed values.
#include "engine/scene/Behaviour.h"

namespace game {

class ForcePosition : public engine::Behaviour {
public:
    bool lockX = false;
    float x = 0;
    bool lockY = false;
    float y = 0;
    bool lockZ = false;
    float z = 0;
    void LateUpdate() override;
};

}  // namespace game
