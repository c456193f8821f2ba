#pragma once
// Destroys its object after killTime seconds of game time.
#include "engine/scene/Behaviour.h"

namespace game {

class AutoDestroy : public engine::Behaviour {
public:
    float killTime = 1;
    float life = 0;
    void Update() override;
};

}  // namespace game
