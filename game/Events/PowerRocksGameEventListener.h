/*
 * Listener for triggered power rocks; handling one needs the full definition of PowerRockData.
 */
#pragma once
#include "game/Events/PowerRocksGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class PowerRocksGameEventListener : public TypedGameEventListener<PowerRocksGameEvent::Payload> {};

}  // namespace game
