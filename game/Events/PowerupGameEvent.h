#pragma once
// A collected powerup, copied for each listener (defined with the powerups).
#include "game/Events/TypedGameEvent.h"

namespace game {

struct PowerupData;

class PowerupGameEvent : public TypedGameEvent<PowerupData> {
    QUELMIRE_ASSET(PowerupGameEvent)
};

}  // namespace game
