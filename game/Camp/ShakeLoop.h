#pragma once
// Decor that shakes a fire's scale for ever.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace game {

class ShakeLoop : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> fire;
    engine::Vector3 strength{0.1f, 0.1f, 0.1f};
    float frequency = 10;

    engine::Tween Loop() const { return loop; }
    void Start() override;
    void OnDestroy() override { loop.Kill(false); }

private:
    engine::Tween loop;
};

}  // namespace game
