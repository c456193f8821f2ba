#pragma once
// The pause menu's return: leaves the run for the camp without a game over.
#include "engine/scene/Behaviour.h"

namespace game {

class ReturnToCampCaller : public engine::Behaviour {
public:
    void Trigger();
};

}  // namespace game
