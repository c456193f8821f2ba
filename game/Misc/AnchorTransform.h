#pragma once
// Follows another transform's position (with offsets) and rotation.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class AnchorTransform : public engine::Behaviour {
public:
    engine::Transform* target = nullptr;
    bool position = false;
    bool rotation = false;
    bool slerpRotation = false;
    float rotationSpeed = 0;
    engine::Vector3 offset;
    engine::Vector3 localOffset;

    void Start() override;
    void Update() override;
};

}  // namespace game
