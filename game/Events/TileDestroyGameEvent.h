#pragma once
// A destroyed tile and its cell, copied for each listener (defined with the tiles).
#include "game/Events/TypedGameEvent.h"

namespace game {

struct TileDestroyedData;

class TileDestroyGameEvent : public TypedGameEvent<TileDestroyedData> {
    QUELMIRE_ASSET(TileDestroyGameEvent)
};

}  // namespace game
