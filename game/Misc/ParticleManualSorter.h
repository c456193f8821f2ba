#pragma once
// Sorts a particle renderer by its depth along the floor's up direction.
#include "engine/scene/Behaviour.h"

namespace engine {
class Renderer;
}

namespace game {

class ParticleManualSorter : public engine::Behaviour {
public:
    static constexpr float sortingOrderScale = 10;
    engine::Renderer* particleRenderer = nullptr;
    int offset = 1;

    // The order at world depth z (truncated toward zero).
    int OrderAt(float z) const;
    void Awake() override;
    void Update() override;
};

}  // namespace game
