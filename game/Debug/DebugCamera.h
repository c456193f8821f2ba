#pragma once
// A camera circling the world origin at a fixed offset (a developer's look
// at a whole floor). Placed in no scene.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class DebugCamera : public engine::Behaviour {
public:
    engine::Vector3 offset;
    float speed = 10;  // degrees per second
    engine::Vector3 newOffset;

    void Start() override { newOffset = offset; }
    void Update() override;
};

}  // namespace game
