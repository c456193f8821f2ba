#pragma once
// A timed bonus-health grant, shared by every listener (defined with the player's health).
#include <memory>

#include "game/Events/TypedGameEvent.h"

namespace game {

class BonusHealthData;

class BonusHealthGameEvent : public TypedGameEvent<std::shared_ptr<BonusHealthData>> {
    QUELMIRE_ASSET(BonusHealthGameEvent)
};

}  // namespace game
