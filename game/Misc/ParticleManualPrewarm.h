#pragma once
// Plays the particle system on its object one frame after the start, once
// the objects it follows have taken their places.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleManualPrewarm : public engine::Behaviour {
public:
    engine::ParticleSystem* ps = nullptr;

    void Awake() override;
    void Start() override;

private:
    engine::Routine PlayNextFrame();
};

}  // namespace game
