#pragma once
// Decor that punches a model's scale for ever.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace game {

class ScaleLoop : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> model;
    engine::Vector3 scale{0.1f, 0.1f, 0.1f};
    float frequency = 2;

    engine::Tween Loop() const { return loop; }
    void Start() override;
    void OnDestroy() override { loop.Kill(false); }

private:
    engine::Tween loop;
};

}  // namespace game
