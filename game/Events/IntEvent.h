#pragma once
// A whole number, copied for each listener (heat amounts, ...).
#include <cstdint>

#include "game/Events/TypedGameEvent.h"

namespace game {

class IntEvent : public TypedGameEvent<int32_t> {
    QUELMIRE_ASSET(IntEvent)
};

}  // namespace game
