/*
 * Ties the bonus-health listener to its channel's Payload, keeping both types matched.
 */
#pragma once
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class BonusHealthGameEventListener : public TypedGameEventListener<BonusHealthGameEvent::Payload> {};

}  // namespace game
