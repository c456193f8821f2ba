#pragma once
// A position, copied for each listener.
#include "engine/core/Vector.h"
#include "game/Events/TypedGameEvent.h"

namespace game {

class Vector3Event : public TypedGameEvent<engine::Vector3> {
    QUELMIRE_ASSET(Vector3Event)
};

}  // namespace game
