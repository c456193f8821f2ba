/*
 * Listener for collected powerups; handling one needs the full definition of PowerupData.
 */
#pragma once
#include "game/Events/PowerupGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class PowerupGameEventListener : public TypedGameEventListener<PowerupGameEvent::Payload> {};

}  // namespace game
