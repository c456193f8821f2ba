#pragma once
// Keeps a world-space canvas facing the main camera (its yaw and pitch).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game {

class BillboardCanvas : public engine::Behaviour {
public:
    bool yaw = true;
    bool pitch = true;
    engine::Handle<engine::Transform> camTransform;

    // Finds the main camera again and faces it once.
    void Manual();
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
};

}  // namespace game
