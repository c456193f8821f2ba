#pragma once
// A triggered power rock and where, copied for each listener (defined with the power rocks).
#include "game/Events/TypedGameEvent.h"

namespace game {

struct PowerRockData;

class PowerRocksGameEvent : public TypedGameEvent<PowerRockData> {
    QUELMIRE_ASSET(PowerRocksGameEvent)
};

}  // namespace game
